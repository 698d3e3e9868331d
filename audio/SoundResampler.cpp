#include "audio/SoundResampler.h"

#include <samplerate.h>

namespace tonaro {

namespace {
// Medium rather than best: the same stop band for a fraction of the time, with a pass band
// wider than the handheld's speaker reproduces. The fastest sinc would load a long MP3 in 60 %
// of the time but is 2.8 dB down at 80 % of the Nyquist frequency.
constexpr int kConverterType = SRC_SINC_MEDIUM_QUALITY;
constexpr size_t kChunkFrames = 4096;
}  // namespace

struct CSoundResampler::State {
    SRC_STATE* converter = nullptr;
    double ratio = 1.0;
    int channels = 0;
    ~State() {
        if (converter) src_delete(converter);
    }
};

CSoundResampler::CSoundResampler(std::unique_ptr<State> state) : state_(std::move(state)) {}
CSoundResampler::~CSoundResampler() = default;

std::unique_ptr<CSoundResampler> CSoundResampler::Create(uint32_t sourceRate, uint32_t targetRate, int channels) {
    if (!sourceRate || !targetRate || channels < 1) return nullptr;
    auto state = std::make_unique<State>();
    state->ratio = double(targetRate) / double(sourceRate);
    state->channels = channels;
    if (!src_is_valid_ratio(state->ratio)) return nullptr;
    int error = 0;
    state->converter = src_new(kConverterType, channels, &error);
    if (!state->converter) return nullptr;
    return std::unique_ptr<CSoundResampler>(new CSoundResampler(std::move(state)));
}

bool CSoundResampler::Process(const float* input, size_t frames, bool last, std::vector<float>& output) {
    const size_t channels = size_t(state_->channels);
    float empty = 0;
    SRC_DATA data{};
    data.data_in = frames ? input : &empty;
    data.input_frames = long(frames);
    data.src_ratio = state_->ratio;
    // Called until the input is used and, at the end, until the filter is empty.
    for (;;) {
        const size_t room = kChunkFrames + size_t(double(data.input_frames) * state_->ratio);
        const size_t before = output.size();
        output.resize(before + room * channels);
        data.data_out = output.data() + before;
        data.output_frames = long(room);
        data.end_of_input = last ? 1 : 0;
        if (src_process(state_->converter, &data) != 0) {
            output.resize(before);
            return false;
        }
        output.resize(before + size_t(data.output_frames_gen) * channels);
        data.data_in += data.input_frames_used * long(channels);
        data.input_frames -= data.input_frames_used;
        if (data.input_frames > 0) continue;
        if (!last || data.output_frames_gen == 0) return true;
    }
}

}  // namespace tonaro
