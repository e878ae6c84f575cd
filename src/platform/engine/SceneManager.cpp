#include "platform/engine/SceneManager.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/log/Log.h"

namespace zt {

SceneManager::SceneManager(App& app) : app_(app) {}

SceneManager::~SceneManager() {
    root_.reset();
    scene_.reset();
}

void SceneManager::Register(int index, std::string name, Factory factory) {
    std::erase_if(entries_, [index](const Entry& e) { return e.index == index; });
    entries_.push_back({index, std::move(name), std::move(factory)});
}

const SceneManager::Entry* SceneManager::Find(int index) const {
    for (auto& entry : entries_)
        if (entry.index == index) return &entry;
    return nullptr;
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
    for (auto& entry : entries_)
        if (entry.name == name) return entry.index;
    return std::nullopt;
}

const std::string& SceneManager::ActiveName() const {
    static const std::string none;
    const Entry* entry = Find(activeIndex_);
    return entry ? entry->name : none;
}

bool SceneManager::LoadScene(int index) {
    if (!Find(index)) {
        Log::Error("Scene " + std::to_string(index) + " is not in the scene table");
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    auto index = IndexOf(name);
    if (!index) {
        Log::Error("Scene " + std::string(name) + " is not in the scene table");
        return false;
    }
    return LoadScene(*index);
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    int index = *pending_;
    pending_.reset();
    LoadSceneImmediately(index);
}

bool SceneManager::LoadSceneImmediately(int index) {
    const Entry* entry = Find(index);
    if (!entry) return false;
    if (Node::WalkInside(root_.get())) {
        // A handler of the old scene's own walk asked for this: freeing that scene now would pull the tree out from
        // under the walk, so the load waits for the end of the frame.
        Log::Warning("Scene " + entry->name + " is loaded at the end of the frame: the old scene is being walked");
        pending_ = index;
        return true;
    }
    // The old scene goes first, so its destructors run before the new scene's constructors.
    root_.reset();
    scene_.reset();
    auto scene = entry->factory ? entry->factory() : nullptr;
    if (!scene) {
        Log::Error("Scene " + entry->name + " could not be created");
        return false;
    }
    app_.SetCanvasSize(scene->CanvasSize());
    root_ = std::make_unique<Node>("Scene:" + entry->name);
    root_->Stretch();
    activeIndex_ = index;
    scene_ = std::move(scene);
    scene_->Build(*root_);
    app_.RequestRedraw();
    Log::Info("Scene loaded: " + entry->name);
    sceneLoaded.Emit(index);
    return true;
}

}  // namespace zt
