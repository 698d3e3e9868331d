/*
 * Binds the synthesizer library's exports to typed function pointers and forwards the preview's
 * real-time calls to them. Each call checks its pointer first, so a missing export makes Render
 * and WriteMessage return 0 and makes StartRealtime and StopRealtime do nothing.
 */
#include "preview/SynthBinding.h"

namespace tonaro {

CSynthBinding::CSynthBinding() {
    Bind();
}

// A single candidate, so no other place is tried.
CSynthBinding::CSynthBinding(const std::string& path) : library_(std::vector<std::string>{path}) {
    Bind();
}

void CSynthBinding::Bind() {
    // Without a library every pointer stays null and IsLoaded stays 0.
    if (!library_.IsLoaded()) return;
    setRepeat_ = library_.Resolve<SetRepeatFn>("SetRepeat");
    sendData_ = library_.Resolve<SendDataFn>("SendData");
    fixData_ = library_.Resolve<FixDataFn>("FixData");
    generate_ = library_.Resolve<GenerateFn>("Generate");
    seek_ = library_.Resolve<SeekFn>("Seek");
    rtGenerate_ = library_.Resolve<RtGenerateFn>("RtGenerate");
    rtWriteMessage_ = library_.Resolve<RtWriteMessageFn>("RtWriteMessage");
    rtStart_ = library_.Resolve<RtStartFn>("RtStart");
    rtStop_ = library_.Resolve<RtStopFn>("RtStop");
    rtRegWave_ = library_.Resolve<RtRegWaveFn>("RtRegWave");
    rtDelWave_ = library_.Resolve<RtDelWaveFn>("RtDelWave");
    loaded_ = 1;
}

uint32_t CSynthBinding::Render(void* buffer, uint32_t frames) {
    if (!rtGenerate_ || !buffer || frames == 0) return 0;
    return static_cast<uint32_t>(rtGenerate_(buffer, frames));
}

int CSynthBinding::WriteMessage(const uint8_t* message, uint32_t length) {
    return rtWriteMessage_ ? rtWriteMessage_(message, length) : 0;
}

void CSynthBinding::StartRealtime() {
    if (rtStart_) rtStart_();
}

void CSynthBinding::StopRealtime() {
    if (rtStop_) rtStop_();
}

}  // namespace tonaro
