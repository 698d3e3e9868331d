/*
 * Implements the render subcommand and the WAVE writing it shares. A MIDI file is played by a
 * sequencer driving the synthesizer, buffer by buffer, and streamed into a 16-bit stereo WAVE file
 * at the sequencer's rate. Any other file is loaded and adjusted as a list entry and exported as
 * PCM. CWaveFileStream writes a placeholder header, buffers samples as little-endian bytes, and on
 * Finish flushes them and rewrites the header with the real data size, so Finish must be the last
 * call. WriteOutputFile wraps any writer and removes a partly written regular file when writing
 * fails.
 */
#include "cli/RenderCommand.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "audio/File.h"
#include "audio/SmfItem.h"
#include "cli/ConvertCommand.h"
#include "cli/ScoreRender.h"
#include "palm/AudioRow.h"
#include "palm/SoundExport.h"
#include "preview/MidiSequencer.h"
#include "preview/SynthBinding.h"

namespace tonaro::cli {

namespace {

// The preview's device buffers: 2048 bytes, 512 frames.
constexpr uint32_t kBufferBytes = 2048;
// Rendering goes this far past the entry's play time at most, so a file whose events lie hours
// apart cannot fill the disk.
constexpr uint64_t kMaxMsPastPlayTime = 10000;

// Writes the low byte first whatever the host byte order, as RIFF fields are little-endian.
void PutLe16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void PutLe32(uint8_t* at, uint32_t v) {
    PutLe16(at, uint16_t(v));
    PutLe16(at + 2, uint16_t(v >> 16));
}

// Only the four characters are copied; the literal's terminating zero is left out.
void PutTag(uint8_t* at, const char (&tag)[5]) {
    std::copy_n(tag, 4, at);
}

}  // namespace

// Returns false only when the sequencer rejects the payload. Otherwise the synthesizer runs in
// realtime mode while buffers are filled, until maxFrames is reached, the sequencer returns no
// bytes, or the sink refuses. A refusing sink still yields true, so a caller learns of the refusal
// through its own sink.
bool RenderSmfPayload(const uint8_t* data, uint32_t size, CSynthBinding& synth, uint64_t maxFrames,
                      const PcmSink& sink) {
    CMidiSequencer sequencer(synth);
    if (!sequencer.Start(data, size)) return false;
    synth.StartRealtime();
    std::array<int16_t, kBufferBytes / 2> buffer;
    // maxFrames is checked before each fill, so the output can run up to one buffer (512 frames)
    // past it.
    while (sequencer.FramesRendered() < maxFrames) {
        const uint32_t bytes = sequencer.Fill(buffer.data(), kBufferBytes);
        // Fill reports bytes, so bytes / 2 is the number of int16 samples handed to the sink.
        if (bytes == 0 || !sink(buffer.data(), bytes / 2)) break;
    }
    synth.StopRealtime();
    return true;
}

// Collects the whole rendering in memory; this sink never refuses.
bool RenderSmfPayload(const uint8_t* data, uint32_t size, CSynthBinding& synth, std::vector<int16_t>& pcm,
                      uint64_t maxFrames) {
    return RenderSmfPayload(data, size, synth, maxFrames, [&pcm](const int16_t* samples, size_t count) {
        pcm.insert(pcm.end(), samples, samples + count);
        return true;
    });
}

// The RIFF size counts everything after the first 8 bytes. The byte rate is kSampleRate ×
// kBytesPerFrame, for example 22050 × 4 = 88200 for 22050 Hz 16-bit stereo.
std::array<uint8_t, kWaveHeaderBytes> MakeWaveHeader(uint32_t dataBytes) {
    std::array<uint8_t, kWaveHeaderBytes> header{};
    uint8_t* h = header.data();
    PutTag(h, "RIFF");
    PutLe32(h + 4, kWaveHeaderBytes - 8 + dataBytes);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    // 16 is the length of the fmt chunk body: the plain PCM layout with no extension.
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);  // PCM
    PutLe16(h + 22, 2);  // channels
    PutLe32(h + 24, CMidiSequencer::kSampleRate);
    PutLe32(h + 28, CMidiSequencer::kSampleRate * CMidiSequencer::kBytesPerFrame);
    PutLe16(h + 32, CMidiSequencer::kBytesPerFrame);
    PutLe16(h + 34, 16);
    PutTag(h + 36, "data");
    PutLe32(h + 40, dataBytes);
    return header;
}

// The zero-size header reserves its place at the start, and Finish overwrites it. A failed write
// leaves ok_ false, and every later Append then copies nothing.
CWaveFileStream::CWaveFileStream(CFile& file) : file_(file) {
    const auto header = MakeWaveHeader(0);
    ok_ = file_.Write(header.data(), header.size());
}

// dataBytes_ counts every sample offered, even after a failure. Samples are copied into pending_
// in pieces no larger than its free space. A full buffer is written out at once and ok_ keeps the
// result, so a single failed write stops all further copying.
bool CWaveFileStream::Append(const int16_t* samples, size_t count) {
    dataBytes_ += count * 2;
    while (count > 0 && ok_) {
        const size_t n = std::min(count, (pending_.size() - pendingBytes_) / 2);
        uint8_t* to = pending_.data() + pendingBytes_;
        // On a little-endian host the samples already have the file's byte order and are copied as
        // a block; elsewhere each sample goes through PutLe16.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, samples, n * 2);
        } else {
            for (size_t i = 0; i < n; ++i) PutLe16(to + 2 * i, uint16_t(samples[i]));
        }
        pendingBytes_ += n * 2;
        samples += n;
        count -= n;
        if (pendingBytes_ == pending_.size()) ok_ = Flush();
    }
    return ok_;
}

bool CWaveFileStream::Flush() {
    // An empty buffer counts as written. The buffer is emptied even when the write fails.
    const bool written = pendingBytes_ == 0 || file_.Write(pending_.data(), pendingBytes_);
    pendingBytes_ = 0;
    return written;
}

bool CWaveFileStream::Finish() {
    const auto header = MakeWaveHeader(uint32_t(dataBytes_));
    // The header is rewritten at offset 0 only when every earlier write and the final flush
    // succeeded; a failed Seek or write leaves ok_ false.
    ok_ = ok_ && Flush() && file_.Seek(0) && file_.Write(header.data(), header.size());
    return ok_;
}

// Writes an in-memory rendering with a single Append.
bool WriteWaveFile(CFile& file, const std::vector<int16_t>& pcm) {
    CWaveFileStream wave(file);
    return wave.Append(pcm.data(), pcm.size()) && wave.Finish();
}

// Returns 0 only when the writer reported success and Close succeeded. Every failure, including a
// file that cannot be created, prints the same "cannot be written" line and returns 1.
int WriteOutputFile(const std::string& path, const std::function<bool(CFile&)>& write, std::ostream& err) {
    if (auto out = CDiskFile::Open(path, CDiskFile::Mode::CreateWrite)) {
        const bool written = write(*out);
        if (out->Close() && written) return 0;
        // Only the regular file that was being written goes: never a device such as /dev/full.
        std::error_code error;
        // symlink_status does not follow links, so a path that is a symbolic link is left in
        // place. Errors go into `error` instead of throwing.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
            std::filesystem::remove(path, error);
    }
    fmt::print(err, "{}: cannot be written\n", path);
    return 1;
}

namespace {

// Streams the rendering of an SMF payload to the output WAVE file; the header is checked before
// the file is created.
int RenderToWaveFile(const uint8_t* payload, uint32_t size, CSynthBinding& synth, uint64_t maxFrames,
                     const RenderOptions& options, std::ostream& err) {
    // This check sequencer is scoped to the if statement and is gone before rendering creates its
    // own.
    if (CMidiSequencer check(synth); !check.Start(payload, size)) {
        fmt::print(err, "{}: the MIDI header cannot be played\n", options.input);
        return 1;
    }
    return WriteOutputFile(
        options.output,
        [&](CFile& out) {
            CWaveFileStream wave(out);
            // RenderSmfPayload's result is not needed here: the payload was already checked, and a
            // refused append shows up in Finish's result.
            RenderSmfPayload(payload, size, synth, maxFrames,
                             [&wave](const int16_t* samples, size_t count) { return wave.Append(samples, count); });
            return wave.Finish();
        },
        err);
}

// A sound file renders as the preview plays its entry: the installed ADPCM decoded to 16-bit PCM.
int RenderSound(const RenderOptions& options, std::ostream& err) {
    std::string reason;
    std::unique_ptr<CAudioRow> row = LoadEntry(options.input, reason);
    // The checks run in order and a later reason overwrites an earlier one; a non-WAVE row given
    // --volume reports the volume message.
    if (row && row->Class() != AudioClass::Wave) reason = "not loaded as a MIDI or WAVE entry";
    if (row && options.volume) reason = "--volume applies to MIDI files only";
    if (!row || !reason.empty() ||
        !AdjustEntry(*row, EntryOptions{options.rate, std::nullopt, options.start}, reason)) {
        fmt::print(err, "{}: {}\n", options.input, reason);
        return 1;
    }
    return WriteOutputFile(
        options.output, [&](CFile& out) { return WriteExport(*row, out, ExportWaveForm::kPcm) == kResultOk; }, err);
}

}  // namespace

// The synthesizer is checked before the file is opened, so a missing synthesizer fails sound files
// too.
int RunRender(const RenderOptions& options, CSynthBinding& synth, std::ostream& err) {
    if (!synth.IsLoaded()) {
        fmt::print(err, "{}\n", kSynthMissingMessage);
        return 1;
    }
    auto file = CDiskFile::Open(options.input, CDiskFile::Mode::Read);
    if (!file) {
        fmt::print(err, "{}: cannot be opened\n", options.input);
        return 1;
    }
    CAudioRow row;
    // A file the SMF loader does not take goes down the sound-file path, which opens it again
    // through LoadEntry.
    if (row.LoadSmf(*file, options.input) != kResultOk) return RenderSound(options, err);
    if (options.rate || options.start) {
        fmt::print(err, "{}: --rate and --start apply to sound files only\n", options.input);
        return 1;
    }
    auto* item = dynamic_cast<CSmfItem*>(row.Item());
    if (!item) {
        fmt::print(err, "{}: not loaded as a MIDI entry\n", options.input);
        return 1;
    }
    // AdjustMasterVolume takes a difference, so the target is reached by subtracting the current
    // volume: a current 100 and --volume 80 give -20.
    if (options.volume) item->AdjustMasterVolume(*options.volume - item->GetVolume());

    // The frame cap is the play time plus 10 s, converted from milliseconds to frames. For
    // example, 60000 ms at 22050 Hz gives (60000 + 10000) × 22050 / 1000 = 1543500 frames.
    const uint64_t maxFrames =
        (uint64_t(item->GetPlayTime()) + kMaxMsPastPlayTime) * CMidiSequencer::kSampleRate / 1000;
    // The payload stays locked for the whole render and is unlocked only when a pointer came back.
    const uint8_t* payload = item->LockPayload();
    const int status = RenderToWaveFile(payload, item->GetPayloadSize(), synth, maxFrames, options, err);
    if (payload) item->UnlockPayload();
    return status;
}

void AddRenderCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("render",
                                       "Render a MIDI file through the synthesizer as the preview plays it, "
                                       "to a 22050 Hz 16-bit stereo WAVE file; a sound file as its entry "
                                       "will be installed, to a 16-bit WAVE file at the entry's rate");
    auto options = std::make_shared<RenderOptions>();
    command->add_option("file", options->input, "MIDI or sound file (WAVE, MP3, Ogg, FLAC, ...)")->required();
    command->add_option("-o,--output", options->output, "WAVE file to write")->required();
    command->add_option("--volume", options->volume, "Master volume 0..127, as the volume dialog sets it")
        ->check(CLI::Range(0, 127));
    command->add_option("--rate", options->rate, "Sampling rate of a sound file's entry: 44100, 22050, 11025 or 8000");
    command->add_option("--start", options->start,
                        "Seconds into a sound file where the part that is kept starts (default 0)");
    auto scoreOptions = std::make_shared<ScoreRenderOptions>();
    AddScoreRenderOptions(*command, *scoreOptions);
    // Score rendering is tried first. When it returns a status, that becomes the exit status and
    // no synthesizer is created.
    command->callback([options, scoreOptions, &exitStatus] {
        if (auto status = RunScoreRender(options->input, options->output, *scoreOptions, std::cerr)) {
            exitStatus = *status;
            return;
        }
        CSynthBinding synth;
        exitStatus = RunRender(*options, synth, std::cerr);
    });
}

}  // namespace tonaro::cli
