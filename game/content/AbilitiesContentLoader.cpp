/*
 * Turns the ability texts of the content document into one shared, constant description config.
 * Each record is checked as it is read, and problems are reported against the node where they
 * occur. A bad record does not stop the loop, so one run can report faults in several records, but
 * the config is stored only if the GUID and all records passed.
 */
#include "game/content/AbilitiesContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace civic::game {

void AbilitiesContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    JsonNode root(document, File, context.Errors);
    if (!root.ExpectContentRoot())
        return;
    auto config = root.Field("abilityDescriptions");
    // Comes after the fields have been asked for, since a field counts as unknown until then.
    root.RejectUnknownFields();
    if (!config.ExpectObject())
        return;
    auto guid = context.ReadGuid(config.Field("guid"));
    auto list = config.Field("datas").Elements();
    config.RejectUnknownFields();
    if (!list)
        return;
    bool ok = true;
    std::vector<AbilityDescriptionConfig::Data> datas;
    // Maps each ability to the path of its first record. A failed emplace leaves that entry alone,
    // so a third record of the same ability is also reported against the first.
    std::map<AbilitiesName, std::string> described;
    for (const auto& node : *list) {
        if (!node.ExpectObject()) {
            ok = false;
            continue;
        }
        AbilityDescriptionConfig::Data data;
        auto nameNode = node.Field("name");
        if (auto name = nameNode.AsName()) {
            if (auto ability = ParseAbilitiesName(*name)) {
                data.Name = *ability;
                auto [other, inserted] = described.emplace(*ability, nameNode.Path());
                if (!inserted) {
                    nameNode.Report(fmt::format("ability '{}' is already described at {} (only the first record is used)", *name,
                                                other->second));
                    ok = false;
                }
            } else {
                nameNode.Report(fmt::format("unknown ability '{}'", *name));
                ok = false;
            }
        } else {
            ok = false;
        }
        // Both texts get the same checks, and a fault in one does not keep the other from being
        // checked.
        for (auto [key, target] : {std::pair{"stringFormat", &data.StringFormat},
                                   std::pair{"descriptionStringFormat", &data.DescriptionStringFormat}}) {
            auto formatNode = node.Field(key);
            auto format = formatNode.AsName();
            if (!format) {
                ok = false;
                continue;
            }
            if (auto problem = AbilityDescriptionConfig::FindFormatProblem(*format)) {
                formatNode.Report(*problem);
                ok = false;
                continue;
            }
            *target = std::move(*format);
        }
        node.RejectUnknownFields();
        // Pushed even when faulty; ok is false by then, so the list is dropped as a whole.
        datas.push_back(std::move(data));
    }
    if (ok && guid)
        context.Database.AbilityDescriptions = std::make_shared<const AbilityDescriptionConfig>(*guid, std::move(datas));
}

} // namespace civic::game
