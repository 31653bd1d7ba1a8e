#pragma once

#include "kit/UniqueDataAsset.hpp"

#include <string>

namespace civic::game {

class IUpgradeTarget;

/// A permanent upgrade sold in the shop: its title, icon and description line, and the effect it
/// adds to the gameplay manager's multipliers. Buying it stores one flag per asset (under its GUID
/// text), so every offer that refers to the same asset shares that flag. The effects are never
/// stored; Apply is run again for every bought asset at every start.
///
/// The base kind has no effect; each of the four kinds overrides Apply. Apply does nothing while no
/// gameplay manager exists.
class UpgradeItemData : public kit::UniqueDataAsset {
public:
    struct Texts {
        std::string Name{};
        /// Art name.
        std::string Icon{};
        std::string Description{};
    };

    UpgradeItemData(kit::GUID guid, Texts texts);
    ~UpgradeItemData() override = default;

    const std::string& Name() const { return _name; }
    const std::string& Icon() const { return _icon; }
    const std::string& Description() const { return _description; }
    /// The save store holds this asset's bought flag.
    bool IsPurchased() const;

    virtual void Apply(IUpgradeTarget& /*target*/) const {}

private:
    std::string _name;
    std::string _icon;
    std::string _description;
};

} // namespace civic::game
