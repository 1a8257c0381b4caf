#pragma once
// Dresses an island copy with one rock and up to five palms on a small grid around its centre, removing
// any palm on or right next to the rock.

#include <vector>

#include "platform/Scene.h"

namespace sw {

class IslandRendered : public Component {
public:
    TemplateRef stoneTemplate;
    TemplateRef palmTemplate;
    Ref<GameObject> stone;
    Ref<GameObject> palm;
    std::vector<Ref<GameObject>> stones;

    void onCreate() override;
};

} // namespace sw
