#pragma once

#include <string>

namespace civic::game {

/// An icon per upgrade-kind name, kept in the catalogue for designers; the running game never
/// reads it (each upgrade carries its own icon).
class UpgradeIconRelation {
public:
    UpgradeIconRelation() = default;
    UpgradeIconRelation(std::string upgradeItemType, std::string icon)
        : _upgradeItemType(std::move(upgradeItemType)), _icon(std::move(icon))
    {
    }

    const std::string& UpgradeItemType() const { return _upgradeItemType; }
    const std::string& Icon() const { return _icon; }

private:
    std::string _upgradeItemType;
    std::string _icon;
};

} // namespace civic::game
