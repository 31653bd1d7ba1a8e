#pragma once

#include "engine/Application.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <memory>

namespace civic::fuzz {

/// A headless application whose settings never touch the disk: the fuzz targets' host.
inline std::unique_ptr<engine::Application> MakeInMemoryApp()
{
    engine::ApplicationOptions options;
    options.InMemorySettings = true;
    return std::make_unique<engine::Application>(options, std::make_unique<engine::HeadlessPlatform>());
}

} // namespace civic::fuzz
