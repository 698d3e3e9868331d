#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace tonaro {

// What a second start of tonaro2 sends to the running program: the magic "TNR2", the length of
// the body as a 32-bit big-endian number, and the body: every path in UTF-8, each followed by a
// NUL byte (which no path contains). The running program answers with the one byte kAck once it
// holds the whole message.
namespace handover {

inline constexpr char kMagic[4] = {'T', 'N', 'R', '2'};
inline constexpr qsizetype kHeaderBytes = 8;
// Thousands of long paths fit; a larger length is taken for garbage.
inline constexpr quint32 kMaxBodyBytes = 16 * 1024 * 1024;
inline constexpr char kAck = 0x06;

// The message for `paths`; nothing when the paths do not fit in kMaxBodyBytes or one is empty.
std::optional<QByteArray> Encode(const QStringList& paths);

}  // namespace handover

// Gathers the bytes of one handover message as they arrive and tells when it is whole or broken.
class CHandoverReader {
public:
    enum class State { Incomplete, Complete, Broken };

    // Takes the next bytes of the connection. Once Complete or Broken, further bytes are ignored.
    State Feed(const QByteArray& bytes);
    State GetState() const { return state_; }
    // The paths of a complete message, in the order they were sent.
    const QStringList& Paths() const { return paths_; }

private:
    State CheckHeader();
    void SplitBody();

    State state_ = State::Incomplete;
    QByteArray received_;
    qsizetype bodyBytes_ = -1;  // -1 until the header is read
    QStringList paths_;
};

}  // namespace tonaro
