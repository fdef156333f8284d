// A scene-object singleton that registers its bus listeners as it is created and removes them as it goes.
#pragma once
#include "core/MonoSingleton.h"

namespace corvane {

template <class T>
class EventProcessorBase : public MonoSingleton<T> {
public:
    void Awake() override {
        AddListener();
        MonoSingleton<T>::Awake();
    }
    void OnDestroy() override {
        RemoveListener();
        MonoSingleton<T>::OnDestroy();
    }
    virtual void AddListener() {}
    virtual void RemoveListener() {}
};

}  // namespace corvane
