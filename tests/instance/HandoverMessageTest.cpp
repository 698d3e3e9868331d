/*
 * Tests the handover message that carries paths from one start to another: handover::Encode frames
 * a list of paths as a magic, a big-endian 32-bit body length and a body in which every path ends
 * in a NUL. CHandoverReader takes the bytes in any chunks and reports Incomplete, Complete or
 * Broken; once Broken, it stays broken and yields no paths.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "app/instance/HandoverMessage.h"

namespace tonaro {
namespace {

using State = CHandoverReader::State;

// Builds only the magic and a chosen length, so a test can forge a header that Encode would never
// produce.
QByteArray Header(quint32 bodyBytes) {
    QByteArray header(handover::kMagic, sizeof handover::kMagic);
    const quint32 length = qToBigEndian(bodyBytes);
    return header.append(reinterpret_cast<const char*>(&length), sizeof length);
}

TEST(HandoverMessageTest, PathsSurviveTheTripInOrderWhateverTheyHold) {
    // A space, non-ASCII UTF-8 text and a newline inside a path must all survive the trip
    // unchanged.
    const QStringList paths = {"/home/ann/Music/a song.mid",
                               QString::fromUtf8("/tmp/\xe5\xa3\xb0/\xc3\xa9t\xc3\xa9.wav"), "/tmp/line\nbreak.mid",
                               "/x"};
    const std::optional<QByteArray> message = handover::Encode(paths);
    ASSERT_TRUE(message);

    CHandoverReader whole;
    EXPECT_EQ(whole.Feed(*message), State::Complete);
    EXPECT_EQ(whole.Paths(), paths);

    CHandoverReader byteByByte;
    // Every byte except the last leaves the message Incomplete, and the last byte completes it.
    for (qsizetype i = 0; i + 1 < message->size(); ++i) {
        ASSERT_EQ(byteByByte.Feed(message->mid(i, 1)), State::Incomplete) << "after byte " << i;
    }
    EXPECT_EQ(byteByByte.Feed(message->right(1)), State::Complete);
    EXPECT_EQ(byteByByte.Paths(), paths);
}

TEST(HandoverMessageTest, EncodeRefusesWhatCannotBeSent) {
    // An empty path is refused, because the body could not tell it apart from the terminators.
    EXPECT_FALSE(handover::Encode({"/a.mid", ""}));
    const QString longPath = "/" + QString(64 * 1024, QLatin1Char('x'));
    QStringList tooMany;
    // 256 paths of just over 64K characters each exceed the body limit.
    for (int i = 0; i < 256; ++i) tooMany.append(longPath);
    EXPECT_FALSE(handover::Encode(tooMany));
    // An empty list still encodes, and it reads back as a complete message with no paths.
    const std::optional<QByteArray> none = handover::Encode({});
    ASSERT_TRUE(none);
    CHandoverReader reader;
    EXPECT_EQ(reader.Feed(*none), State::Complete);
    EXPECT_TRUE(reader.Paths().isEmpty());
}

TEST(HandoverMessageTest, MalformedMessagesAreBrokenAndYieldNoPaths) {
    const QByteArray good = *handover::Encode({"/a.mid"});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"wrong magic", QByteArray("TNR3") + good.mid(4)},
        {"an HTTP request", QByteArray("GET / HTTP/1.1\r\n\r\n")},
        {"a length past the limit", Header(handover::kMaxBodyBytes + 1)},
        {"the largest length", Header(0xFFFFFFFFu)},
        {"bytes after the message", good + "x"},
        {"a body without its last NUL", Header(3) + "/ab"},
        {"an empty path", Header(5) + QByteArray("/a\0\0\0", 5)},
    };
    for (const Case& c : cases) {
        CHandoverReader reader;
        EXPECT_EQ(reader.Feed(c.bytes), State::Broken) << c.what;
        // Feeding a good message afterwards must not repair a broken reader.
        EXPECT_EQ(reader.Feed(good), State::Broken) << c.what << ": stays broken";
        EXPECT_TRUE(reader.Paths().isEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace tonaro
