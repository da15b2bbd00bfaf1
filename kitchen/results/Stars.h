#pragma once
// One row of stars on the results screen: one star per check of a category, lit for each check
// done right. Up to four possible stars are drawn as stars; more than four as one star with
// "earned out of possible" in figures, so that long levels still fit the row.
//
// The row shows itself when it starts (its page is shown): it hides everything, then, once
// SetStars has been called, counts the earned stars up one after the other, raising StarAwarded
// for each.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitchen/results/Star.h"
#include "kitchen/tracker/Ifsa.h"

namespace Game::Scripts::V2 {

class Stars : public engine::Component {
public:
    // Rows with more possible stars than this use the numeric form.
    static constexpr int kMaxDrawnStars = 4;
    static constexpr float kFirstStarDelay = 1.0f;
    static constexpr float kStarInterval = 0.6f;
    static constexpr float kPunchSeconds = 0.3f;
    static constexpr float kColorDelay = 0.06f;
    static constexpr float kCountUpSeconds = 1.0f;
    static constexpr float kFadedAlpha = 0.3f;

    // Authored: the star pictures, left to right, and their foregrounds.
    std::vector<engine::Ref<engine::ui::Image>> stars;
    std::vector<engine::Ref<Star>> foregroundStars;
    bool animateStarCount = false;
    // Earned and possible.
    int numberOfStars = 0;
    int maxNumberOfStars = 1;
    engine::Color yellowColor{1.0f, 0.752f, 0.0f, 1.0f};
    // The numeric form: earned, possible, and the "out of" between them.
    engine::Ref<engine::ui::Text> completedStarsText;
    engine::Ref<engine::ui::Text> totalStarsText;
    engine::Ref<engine::ui::Text> outOfText;

    // Earned = checks done right in `list`, possible = its size; the row will count up.
    void SetStars(const std::vector<std::shared_ptr<Ifsa>>& list);
    // Every star picture at opacity 0.3 when `fade`, else 1.
    void SetAlpha(bool fade);

    // The numeric form is used.
    bool UsesNumbers() const { return maxNumberOfStars > kMaxDrawnStars; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void HideStars();
    void CountUp();
    void ShowDrawnStars();
    void ShowNumbers();
    // Lights star `index` after its wait: StarAwarded, a punch, then the colour.
    void AwardStar(int index);
    void ColorStar(int index);
    static void SetVisible(const engine::Ref<engine::ui::Text>& text, bool visible);
};

}  // namespace Game::Scripts::V2
