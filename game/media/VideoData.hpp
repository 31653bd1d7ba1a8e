#pragma once

#include <memory>

namespace civic::engine {
struct VideoClip;
}

namespace civic::game {

class FractionConfig;

/// The film played when the first station of a fraction is bought: the fraction and its clip.
class VideoData {
public:
    VideoData() = default;
    VideoData(std::shared_ptr<const FractionConfig> fractionConfig, std::shared_ptr<const engine::VideoClip> clip)
        : _fractionConfig(std::move(fractionConfig)), _clip(std::move(clip))
    {
    }

    const std::shared_ptr<const FractionConfig>& Config() const { return _fractionConfig; }
    const std::shared_ptr<const engine::VideoClip>& Clip() const { return _clip; }

private:
    std::shared_ptr<const FractionConfig> _fractionConfig;
    std::shared_ptr<const engine::VideoClip> _clip;
};

} // namespace civic::game
