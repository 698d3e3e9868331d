/*
 * Implements the play subcommand. One file is loaded and adjusted as a list entry would be, then
 * started on the preview player. Its progress messages are drained from a receiver queue until the
 * end message arrives or Ctrl+C is pressed. The SIGINT handler installed by CInterruptCatcher only
 * sets an atomic flag; RunPlay checks that flag between waits of at most 50 ms and stops the
 * player itself. CProgressLine shows each message as elapsed against total time, rewritten in
 * place on a terminal and as separate lines otherwise.
 */
#include "cli/PlayCommand.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>

#include "audio/WaveItem.h"
#include "cli/ConvertCommand.h"
#include "palm/AudioList.h"
#include "palm/WaveAdjustment.h"
#include "preview/PlayReceiverQueue.h"
#include "preview/PreviewPlayer.h"
#include "preview/WaveOutSdl.h"

namespace tonaro::cli {

namespace {

// How often the wait for the player's next message looks at the interrupt flag.
constexpr auto kInterruptPoll = std::chrono::milliseconds(50);

// Set only by the handler and cleared when a catcher is constructed; RunPlay reads it through its
// `interrupted` parameter.
std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted = true; }

// Catches Ctrl+C for the life of the object, so playback is stopped rather than cut off.
class CInterruptCatcher {
public:
    // The flag is cleared first, so a Ctrl+C left over from an earlier play does not end this one
    // at once. The previous SIGINT disposition is saved so the destructor can restore it.
    CInterruptCatcher() {
        g_interrupted = false;
        struct sigaction action {};
        action.sa_handler = &OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~CInterruptCatcher() { sigaction(SIGINT, &previous_, nullptr); }
    CInterruptCatcher(const CInterruptCatcher&) = delete;
    CInterruptCatcher& operator=(const CInterruptCatcher&) = delete;

private:
    struct sigaction previous_ {};
};

// Minutes are shown modulo 60, as the list shows play times.
std::string Clock(uint32_t seconds) { return fmt::format("{:02d}:{:02d}", seconds / 60 % 60, seconds % 60); }

class CProgressLine {
public:
    CProgressLine(std::ostream& out, bool live, uint32_t totalSeconds)
        : out_(out), live_(live), total_(Clock(totalSeconds)) {}

    // On a terminal the leading carriage return moves back over the previous text, so the same
    // line is rewritten; otherwise each call ends its own line. For example, 75 s of 200 s shows
    // "01:15 / 03:20". The explicit flush is needed because a live line has no newline to push it
    // out.
    void Show(uint32_t seconds) {
        fmt::print(out_, "{}{} / {}{}", live_ ? "\r" : "", Clock(seconds), total_, live_ ? "" : "\n");
        out_.flush();
        shown_ = true;
    }
    // Ends the rewritten line so later output starts on a fresh line; non-live lines already end
    // with a newline.
    void Finish() {
        if (live_ && shown_) fmt::print(out_, "\n");
    }

private:
    std::ostream& out_;
    bool live_;
    std::string total_;
    bool shown_ = false;
};

// Any class other than SMF is treated as WAVE and its item is cast to CWaveItem. The play time is
// passed in milliseconds, and the player posts its messages to `receiver`.
int Start(CPreviewPlayer& player, CAudioRow& row, CPlayReceiver& receiver) {
    if (row.Class() == AudioClass::Smf) return player.PlayMidi(row.Item(), row.PlayTime(), &receiver);
    return player.PlayWave(static_cast<CWaveItem*>(row.Item()), row.PlayTime(), &receiver);
}

}  // namespace

int RunPlay(const PlayOptions& options, CPreviewPlayer& player, std::ostream& out, std::ostream& err, bool live,
            const std::atomic<bool>& interrupted) {
    if (!player.IsReady()) {
        // A player that is not ready either has no synthesizer loaded or could not open the audio
        // output; the message says which.
        fmt::print(err, "{}\n", player.IsSynthLoaded() ? kWaveOutFailedMessage : kSynthMissingMessage);
        return 1;
    }
    std::string reason;
    std::unique_ptr<CAudioRow> row = LoadEntry(options.file, reason);
    // AdjustEntry runs only when loading succeeded; either failure leaves its text in `reason`.
    if (!row || !AdjustEntry(*row, EntryOptions{options.rate, options.volume, options.start}, reason)) {
        fmt::print(err, "{}: {}\n", options.file, reason);
        return 1;
    }

    CPlayReceiverQueue receiver;
    const int result = Start(player, *row, receiver);
    // kResultUnsupported is reported as a failed audio output, the same message as an output that
    // never became ready.
    if (result == kResultUnsupported) {
        fmt::print(err, "{}\n", kWaveOutFailedMessage);
        return 1;
    }
    if (result != kResultOk || !player.IsPlaying()) {
        fmt::print(err, "{}: cannot be played\n", options.file);
        return 1;
    }
    fmt::print(out, "{}  {}\n", row->GetName(), ClassName(row->Class()));
    CProgressLine line(out, live, row->PlayTime() / 1000);
    // The end repeats until Stop; the first one ends the play.
    while (!interrupted) {
        // Waits at most 50 ms, so an interrupt is noticed soon even when no message arrives.
        const std::optional<PlayMessage> message = receiver.Wait(kInterruptPoll);
        if (!message) continue;
        // The message's param is the elapsed second count that the line shows.
        line.Show(message->param);
        if (message->message == kWmPlayEnd) break;
    }
    // Reached on both ways out of the loop, including Ctrl+C.
    player.Stop();
    line.Finish();
    if (!interrupted) return 0;
    fmt::print(out, "Stopped.\n");
    return kInterruptedStatus;
}

void AddPlayCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("play", "Play a MIDI or WAVE file on the default audio device as it would be "
                                               "installed; Ctrl+C stops it");
    auto options = std::make_shared<PlayOptions>();
    command->add_option("file", options->file, "MIDI or sound file (WAVE, MP3, Ogg, FLAC, ...)")->required();
    command->add_option("--rate", options->rate, "Sampling rate of a WAVE entry: 44100, 22050, 11025 or 8000");
    command->add_option("--volume", options->volume,
                        "Master Volume 0..127 of a MIDI entry, or -12..+12 dB of a WAVE entry");
    command->add_option("--start", options->start,
                        "Seconds into a WAVE entry's sound where the part that is kept starts (default 0)");
    command->callback([options, &exitStatus] {
        // Constructed before the player, so the player is destroyed first and the previous SIGINT
        // handler is restored only after playback has ended.
        CInterruptCatcher catcher;
        CPreviewPlayer player(std::make_unique<CSdlWaveOut>(), std::make_unique<CSynthBinding>());
        // Progress is rewritten in place only when stdout is a terminal; redirected output gets
        // one line per message.
        exitStatus = RunPlay(*options, player, std::cout, std::cerr, isatty(STDOUT_FILENO) != 0, g_interrupted);
    });
}

}  // namespace tonaro::cli
