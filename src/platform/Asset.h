// The asset kinds of the catalogue that need no decoder: the common base, text assets and models.
//
//   std::shared_ptr<TextAsset> t = handle->Result<TextAsset>();   // t->name() is the key, t->text() the file
//   std::shared_ptr<ModelAsset> m = handle->Result<ModelAsset>();
//   GameObject* panel = m->Instantiate(normalLayer);              // runs the model's factory
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace corvane::platform {

class GameObject;
class Transform;

// What a catalogue key stands for. One key may name assets of several kinds (a sound's clip and the
// model that plays it can share their key); a load always says which kind it wants.
enum class AssetKind { Text, Texture, Audio, Model, Scene };
const char* AssetKindName(AssetKind k);  // "text asset", "texture", "audio clip", "model", "scene"

// Base of every loaded asset. The name is the catalogue key it was loaded under.
class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    virtual AssetKind kind() const = 0;

private:
    std::string name_;
};

// A text file from the assets folder, read whole (UTF-8 as stored, no newline conversion).
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
    AssetKind kind() const override { return kKind; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A model: a factory registered in code under its key. Each Instantiate runs the factory and
// the new object remembers it, so GameObject::Instantiate can build further copies.
class ModelAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Model;
    using Factory = std::function<GameObject*()>;  // the same type as GameObject::Factory

    ModelAsset(std::string key, Factory factory);
    AssetKind kind() const override { return kKind; }

    // Runs the factory; the object goes under `parent` keeping its local pose. A factory that returns
    // nothing gives null (logged). An exception from the factory is passed on to the caller.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    const std::shared_ptr<const Factory>& factory() const { return factory_; }

private:
    std::shared_ptr<const Factory> factory_;
};

}  // namespace corvane::platform
