/*
 * Creates, copies and loads data assets by their run-time type, leaving the header's templates
 * only the cast to the wanted class.
 */
#include "engine/scene/DataAsset.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

REFLECT(DataAsset) {}

std::shared_ptr<DataAsset> DataAsset::CreateOf(const TypeInfo& type) {
    // This check is what makes the static_cast below valid.
    if (!type.IsA(DataAsset::StaticType())) throw ArgumentException(type.name() + " is not a data asset");
    auto obj = type.Create();
    return std::shared_ptr<DataAsset>(static_cast<DataAsset*>(obj.release()));
}

Shared<DataAsset> DataAsset::Clone() const {
    auto copy = CreateOf(typeInfo());
    CopyFields(*this, *copy, {});
    copy->setName(name());
    // The path isn't a registered field, so CopyFields doesn't bring it along.
    copy->path_ = path_;
    // Comes last, so OnLoaded sees the fields, name and path all in place.
    Guarded(typeInfo().name() + ".OnLoaded", [&] { copy->OnLoaded(); });
    return Shared<DataAsset>(copy);
}

std::shared_ptr<DataAsset> DataAsset::LoadOf(std::string_view path, const TypeInfo& type) {
    auto loaded = Resources::LoadErased(path, AssetTypeFor(type.cppType(), &type, {}), Resources::Failure::Log);
    // Gives null when nothing was loaded or the object isn't a DataAsset.
    return std::dynamic_pointer_cast<DataAsset>(std::static_pointer_cast<Object>(loaded.asset));
}

std::vector<std::shared_ptr<DataAsset>> DataAsset::LoadAllOf(std::string_view folder, const TypeInfo& type) {
    std::vector<std::shared_ptr<DataAsset>> out;
    const AssetType& any = AssetTypeOf<DataAsset>();
    // Loaded as the base class, so that assets of other classes in the folder are skipped quietly.
    for (auto& f : Resources::ListFiles(folder, any)) {
        auto loaded = Resources::LoadListed(f, any, Resources::Failure::Log);
        auto asset = std::dynamic_pointer_cast<DataAsset>(std::static_pointer_cast<Object>(loaded.asset));
        // The requested class is tested only here, after loading, and derived classes pass too.
        if (asset && asset->typeInfo().IsA(type)) out.push_back(std::move(asset));
    }
    return out;
}
