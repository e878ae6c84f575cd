#pragma once
// The two single-instance accessors. SingletonWithGameobject<T> finds the live instance (registered with the App,
// or a T somewhere in the loaded scene) or creates one on a node of its own under the persistent root, named after
// the type with " (Singleton)", so it survives scene loads. SingletonWithoutGameobject<T> only finds the instance
// of the loaded scene and may come back empty. T names itself with a static `kTypeName`. Main thread only.
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/SceneManager.h"

namespace zt {

template <class T>
class SingletonWithGameobject {
  public:
    static T& Instance() {
        App* app = App::Current();
        if (T* found = Find(app)) return *found;
        Node* node = app->PersistentRoot().CreateChild(std::string(T::kTypeName) + " (Singleton)");
        T* created = node->AddComponent<T>();
        app->RegisterService<T>(created);
        return *created;
    }
    // The instance if one exists, without creating it.
    static T* Existing() { return Find(App::Current()); }

  private:
    static T* Find(App* app) {
        if (!app) return nullptr;
        if (T* registered = app->FindService<T>()) return registered;
        T* found = app->PersistentRoot().GetComponentInChildren<T>(true);
        if (!found && app->Scenes().Root()) found = app->Scenes().Root()->GetComponentInChildren<T>(true);
        if (found) app->RegisterService<T>(found);
        return found;
    }
};

template <class T>
class SingletonWithoutGameobject {
  public:
    static T* Instance() {
        App* app = App::Current();
        if (!app) return nullptr;
        if (T* registered = app->FindService<T>()) return registered;
        T* found = app->Scenes().Root() ? app->Scenes().Root()->GetComponentInChildren<T>(true) : nullptr;
        if (!found) found = app->PersistentRoot().GetComponentInChildren<T>(true);
        if (found) app->RegisterService<T>(found);
        return found;
    }
};

}  // namespace zt
