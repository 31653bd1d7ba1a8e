#pragma once

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/city/City.hpp"
#include "game/city/Zone.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hiddenobjects/UIClaimItem.hpp"
#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationTestWorld.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::test {

/// A template of one kind: a root with the HiddenObject, a renderer, a collider and a hint child.
inline std::shared_ptr<const game::HiddenObjectsEvent::Template> HiddenObjectTemplate(game::HiddenObjectName name)
{
    auto made = std::make_shared<game::HiddenObjectsEvent::Template>();
    made->Name = name;
    made->Prefab = engine::Prefab(std::string(game::ToString(name)), [name](engine::GameObject& root) {
        auto& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.SetSize({0.6f, 0.6f});
        root.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, 0.6f});
        auto& hint = root.App().CreateGameObject("Hint", &root.GetTransform());
        hint.SetActive(false);
        auto& hidden = root.AddComponent<game::HiddenObject>();
        hidden.SetObjectName(name);
        hidden.SetSpriteRenderers({&renderer});
        hidden.SetHint(&hint);
    });
    return made;
}

/// The first `count` kinds as templates, in value order.
inline std::vector<std::shared_ptr<const game::HiddenObjectsEvent::Template>> HiddenObjectTemplates(int count)
{
    std::vector<std::shared_ptr<const game::HiddenObjectsEvent::Template>> templates;
    for (int i = 0; i < count; ++i)
        templates.push_back(HiddenObjectTemplate(game::AllHiddenObjectNames()[static_cast<std::size_t>(i)]));
    return templates;
}

/// A city of zones with hiding places, wallets, and the event over them; a header with a pool of
/// claim icons when asked for, so that claims fly (and take time) the way they do in the game.
/// Nothing of it has woken until Wake().
class HiddenObjectsTestWorld {
public:
    static constexpr float Interval = 300;
    static constexpr float Duration = 40;

    explicit HiddenObjectsTestWorld(engine::Application& app) : _app(app)
    {
        // Everything is wired before it wakes, as a scene's objects are.
        app.BeginBatch();
        auto& owner = app.CreateGameObject("CityOwner");
        city = &owner.AddComponent<game::City>();
        wallets = &owner.AddComponent<game::Wallets>();
        auto& object = app.CreateGameObject("HiddenObjectsEvent");
        event = &object.AddComponent<game::HiddenObjectsEvent>();
        event->SetEventInterval(Interval);
        event->SetEventDuration(Duration);
        // Events start when a test says so.
        event->SetNextEventTimeRemaining(1e6f);
        event->SetHiddenObjectTemplates(HiddenObjectTemplates(4));
    }

    /// A zone with `places` hiding places a unit apart along y, at x = 10 × its index.
    game::Zone& AddZone(int places, bool unlocked = true)
    {
        const auto index = static_cast<float>(_zones.size());
        auto& object = _app.CreateGameObject("Zone " + std::to_string(_zones.size()));
        auto& zone = object.AddComponent<game::Zone>();
        zone.SetIsUnlocked(unlocked);
        std::vector<engine::Ref<engine::Transform>> hiding;
        for (int i = 0; i < places; ++i) {
            auto& place = _app.CreateGameObject("Place " + std::to_string(i), &object.GetTransform());
            place.GetTransform().SetPosition({10 * index, static_cast<float>(i), 0});
            hiding.emplace_back(&place.GetTransform());
        }
        zone.SetHiddenObjectLocation(std::move(hiding));
        _zones.emplace_back(&zone);
        city->SetZones(_zones);
        return zone;
    }

    /// A station in `zone` paying `baseRevenue` × 1.15 a job at level 1 (initialised when the world
    /// wakes), so that the city has a one-minute revenue.
    game::StationPlace& AddStation(game::Zone& zone, double baseRevenue)
    {
        StationDesign design;
        design.Guid = "5b00000000000000000000000000000" + std::to_string(_stations.size());
        design.Fraction = MakeFraction("Trash", "fa00000000000000000000000000000" + std::to_string(_stations.size()));
        design.Balance.BaseRevenue = baseRevenue;
        auto& station = MakeStation(_app, MakeStationData(design), 1, "Station " + std::to_string(_stations.size()));
        zone.SetStationPlace(&station);
        _stations.push_back(&station);
        return station;
    }

    /// A header whose flights take their real time, with `icons` claim icons.
    game::UIHiddenObjectHeader& AddHeader(int icons = 4)
    {
        auto& canvas = engine::CreateCanvas(_app, "HudCanvas");
        auto& root = *canvas.GetRectTransform();
        auto& headerRect = engine::CreateRect(root, "Header");
        auto& header = headerRect.GetGameObject().AddComponent<game::UIHiddenObjectHeader>();
        game::UIHiddenObjectHeader::Elements elements;
        elements.Icon = &engine::CreateImage(headerRect, "Icon");
        elements.Flights.Root = &root;
        for (int i = 0; i < icons; ++i) {
            auto& item = engine::CreateImage(root, "ClaimItem " + std::to_string(i));
            item.GetGameObject().SetActive(false);
            auto& claim = item.GetGameObject().AddComponent<game::UIClaimItem>();
            claim.SetIcon(&item);
            elements.Flights.Items.emplace_back(&claim);
        }
        header.SetElements(std::move(elements));
        game::HiddenObjectsEvent::Elements eventElements = event->SceneElements();
        eventElements.Header = &header;
        event->SetElements(std::move(eventElements));
        return header;
    }

    /// Marks both tutorials as the save has them and lets every object wake.
    void Wake(bool hiddenObjectsTutorialPassed = true, bool mainTutorialPassed = true)
    {
        if (mainTutorialPassed)
            game::SaveManager::SetTutorialPassed();
        if (hiddenObjectsTutorialPassed)
            game::SaveManager::SetHiddenObjectsTutorialPassed();
        _app.EndBatch();
        for (game::StationPlace* station : _stations)
            station->Initialize(CarTemplate());
        _app.StepFrames(1);
    }

    const game::HiddenObjectsEvent::RuntimeData& Data() const { return *event->OutData(); }

    /// The tracked copies not found yet.
    std::vector<game::HiddenObject*> Copies() const
    {
        std::vector<game::HiddenObject*> copies;
        for (const auto& copy : Data().HiddenObjects)
            copies.push_back(copy.Get());
        return copies;
    }

    /// The kinds placed at the zones' hiding places, in zone and place order (objects destroyed in
    /// this frame still count until it ends).
    std::vector<game::HiddenObjectName> PlacedKinds() const
    {
        std::vector<game::HiddenObjectName> kinds;
        for (const auto& zone : _zones)
            for (const auto& place : zone->HiddenObjectLocation())
                for (auto* object : place->GetGameObject().GetComponentsInChildren<game::HiddenObject>(true))
                    kinds.push_back(object->ObjectName());
        return kinds;
    }

    game::City* city = nullptr;
    game::Wallets* wallets = nullptr;
    game::HiddenObjectsEvent* event = nullptr;

private:
    engine::Application& _app;
    std::vector<engine::Ref<game::Zone>> _zones;
    std::vector<game::StationPlace*> _stations;
};

} // namespace civic::test
