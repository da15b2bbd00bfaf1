#pragma once
// The record stored under "audiosettingsMusic" (JSON, members in this order). It changes nothing
// that is heard.
#include "engine/scene/FieldVisitor.h"

struct AudioSettings {
    float MusicVolume = 0.001f;
    float MusicSliderValue = 0.999f;
    float SFXVolume = 0.001f;
    float SFXSliderValue = 0.999f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("MusicVolume", MusicVolume);
        v.Field("MusicSliderValue", MusicSliderValue);
        v.Field("SFXVolume", SFXVolume);
        v.Field("SFXSliderValue", SFXSliderValue);
    }
};
