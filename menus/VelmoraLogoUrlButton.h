#pragma once
// The project's logo as a link: hidden unless the selected module shows the logo; a press opens
// `url` and raises ClickVelmoraButtonLink for the research data.
#include "menus/UrlButton.h"

class VelmoraLogoUrlButton : public UrlButton {
protected:
    void Start() override;
    void OnPressed() override;
};
