#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

/// Base of shared, registered data loaded from content (a badge set, an event's settings). It is
/// polymorphic: a field of a base class takes any derived asset. Instances from Load are cached
/// and shared; Clone gives a private copy.
class DataAsset : public Object {
    CORVANE_OBJECT(DataAsset, Object)
  public:
    /// The content path it was loaded from; empty for one made at run time.
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    /// A copy of the registered fields, of the same class.
    Shared<DataAsset> Clone() const;
    template <class T>
    Shared<T> CloneAs() const {
        return Clone().template As<T>();
    }

    /// A new default asset of that class.
    template <class T>
    static Shared<T> Create() {
        return Shared<DataAsset>(CreateOf(T::StaticType())).template As<T>();
    }
    static std::shared_ptr<DataAsset> CreateOf(const TypeInfo& type);

    /// The asset at a content path, of class T or derived; null with a logged error when it
    /// cannot be loaded or is of another class.
    template <class T = DataAsset>
    static Shared<T> Load(std::string_view path) {
        return Shared<DataAsset>(LoadOf(path, T::StaticType())).template As<T>();
    }
    /// Every asset of class T (or derived) in a content folder and its subfolders, by path.
    template <class T = DataAsset>
    static std::vector<Shared<T>> LoadAll(std::string_view folder) {
        std::vector<Shared<T>> out;
        for (auto& a : LoadAllOf(folder, T::StaticType())) out.push_back(Shared<DataAsset>(a).template As<T>());
        return out;
    }
    static std::shared_ptr<DataAsset> LoadOf(std::string_view path, const TypeInfo& type);
    static std::vector<std::shared_ptr<DataAsset>> LoadAllOf(std::string_view folder, const TypeInfo& type);

    /// After its fields were set by content or by Clone.
    virtual void OnLoaded() {}

  protected:
    DataAsset() = default;

  private:
    std::string path_;
};
