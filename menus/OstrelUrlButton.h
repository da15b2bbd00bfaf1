#pragma once
// The market-research panel's survey link, offered once every level is completed. The address is
// the study's template (StudyLinkSettings): "b3" "1" takes projectNameUK as the project, "2"
// projectNameNO, any other value none; "{PID}" becomes the launch parameter "pid",
// percent-encoded. Without "b3" the player did not come through the panel and gets the study's
// general survey address. Nothing of the page address but the encoded pid ends up in the link.
#include <optional>
#include <string>
#include <string_view>

#include "menus/UrlButton.h"

class OstrelUrlButton : public UrlButton {
public:
    static constexpr std::string_view kProjectPlaceholder = "{PROJECTNAME}";

    std::string projectNameUK = "q20101186UKrj&s=CNT01&src=185&panelas=LFP01";
    std::string projectNameNO = "q20101186enrj&s=NRD51&src=62";

    // The address for these launch parameters.
    std::string SurveyUrl(const std::optional<std::string>& pid, const std::optional<std::string>& b3) const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};
