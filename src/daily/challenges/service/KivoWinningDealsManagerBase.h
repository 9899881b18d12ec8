#pragma once
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "daily/challenges/service/KivoWinningDealsService.h"

/// A manager of server-supplied deals of type T: a singleton with the framework's hooks over the
/// shared request and cache body. Its first update and per-frame update do nothing; load and save
/// carry the cache.
template <class T>
class KivoWinningDealsManagerBase : public KivoSingletonManagerBehaviour<T>, public KivoWinningDealsService {
  public:
    void OnCreated() override {
        KivoSingletonManagerBehaviour<T>::OnCreated();
        ConfigureAliasService();
    }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void SaveMyData(KivoIStorageWriter& writer) override { SaveCache(writer); }
    void LoadMyData(KivoIStorageReader& reader) override { LoadCache(reader); }

  protected:
    const Lifetime* requestOwner() const override { return this; }
};
