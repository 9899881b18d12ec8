#include "CoreTestSupport.h"
#include "core/app/KivoISaveable.h"
#include "core/storage/KivoStorageManager.h"
#include "engine/scene/Node.h"

namespace {

class StoreTest : public CoreTest {
  protected:
    KivoDictionaryStorage store;
};

TEST_F(StoreTest, EachKindReadsBackOnlyAsItself) {
    ExpectError("Exception while getting key=");
    store.SetBool("b", true);
    store.SetFloat("f", 0.25f);
    store.SetInt("i", -5);
    store.SetUInt("u", 4000000000u);
    store.SetLong("l", -9000000000LL);
    store.SetULong("ul", 18000000000000000000ULL);
    store.SetString("s", "text");
    EXPECT_TRUE(store.GetBool("b", false));
    EXPECT_EQ(store.GetFloat("f", 0), 0.25f);
    EXPECT_EQ(store.GetInt("i", 0), -5);
    EXPECT_EQ(store.GetUInt("u", 0), 4000000000u);
    EXPECT_EQ(store.GetLong("l", 0), -9000000000LL);
    EXPECT_EQ(store.GetULong("ul", 0), 18000000000000000000ULL);
    EXPECT_EQ(store.GetString("s", "d"), "text");
    EXPECT_EQ(log.errors().size(), 0u);

    // An int read as a long is an error that yields the default; the same for a string read as an int.
    EXPECT_EQ(store.GetLong("i", 7), 7);
    EXPECT_EQ(store.GetInt("s", 3), 3);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(log.Count("Exception while getting key=[i]"), 2);
    EXPECT_EQ(log.Count("Exception while getting key=[s]"), 1);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
}

TEST_F(StoreTest, EmptyStringIsAValue) {
    store.SetString("x", "");
    EXPECT_EQ(store.GetString("x", "d"), "");
    EXPECT_EQ(store.GetString("absent", "d"), "d");
    EXPECT_FALSE(store.SetValue("y", KivoStorageValue()));
    EXPECT_FALSE(store.HasKey("y"));
}

TEST_F(StoreTest, PrefixesJoinWithoutSeparator) {
    store.AddKeyPrefix("A_");
    store.AddKeyPrefix("B.");
    store.SetInt("C", 1);
    EXPECT_EQ(store.lastKeyWrittenTo(), "A_B.C");
    store.RemoveKeyPrefix("B.");
    EXPECT_EQ(store.currKeyPrefix(), "A_");
    store.RemoveKeyPrefix("Z");
    EXPECT_EQ(store.currKeyPrefix(), "A_");
    store.RemoveKeyPrefix("A_");
    EXPECT_TRUE(store.HasKey("A_B.C"));
    EXPECT_FALSE(store.HasKey("C"));

    // DeleteKey takes the key as given, without the active prefix.
    store.SetInt("K", 1);
    store.AddKeyPrefix("P");
    store.SetInt("K", 2);
    store.DeleteKey("K");
    store.RemoveKeyPrefix("P");
    EXPECT_FALSE(store.HasKey("K"));
    EXPECT_TRUE(store.HasKey("PK"));
}

struct Record : KivoISaveable {
    bool fail = false;
    void SaveMyData(KivoIStorageWriter& w) override {
        w.SetInt("a", 1);
        if (fail) throw InvalidOperationException("broken record");
        w.SetInt("b", 2);
    }
    void LoadMyData(KivoIStorageReader& r) override { b = r.GetInt("b", 0); }
    int b = 0;
};

TEST_F(StoreTest, NestedSaveRestoresThePrefixAlsoWhenItThrows) {
    Record record;
    store.AddKeyPrefix("outer_");
    record.fail = true;
    EXPECT_THROW(store.SaveMyDataWithPrefix(record, "rec."), InvalidOperationException);
    EXPECT_EQ(store.currKeyPrefix(), "outer_");
    record.fail = false;
    store.SaveMyDataWithPrefix(record, "rec.");
    Record loaded;
    store.LoadMyDataWithPrefix(loaded, "rec.");
    EXPECT_EQ(loaded.b, 2);
    EXPECT_TRUE(store.HasKey("rec.b"));
}

TEST_F(StoreTest, DatesKeepInstantAndKind) {
    clock_->SetUtcOffset(TimeSpan(2, 0, 0));
    DateTime utc(638396640000000000, DateTimeKind::Utc);
    DateTime local = DateTime(2024, 6, 1, 9, 30, 0, DateTimeKind::Local);
    DateTime plain(2020, 2, 29, 23, 59, 59);
    store.SetDateTime("u", utc);
    store.SetDateTime("l", local);
    store.SetDateTime("p", plain);
    EXPECT_EQ(store.GetLong("u", 0), 5250082658427387904LL);
    for (auto [key, date] : {std::pair{"u", utc}, {"l", local}, {"p", plain}}) {
        DateTime back = store.GetDateTime(key, DateTime::MaxValue);
        EXPECT_EQ(back.ticks(), date.ticks()) << key;
        EXPECT_EQ(back.kind(), date.kind()) << key;
    }

    ExpectError("Exception while getting key=[s]");
    // Another kind logs and gives year 1, not the default; an invalid date gives the default.
    store.SetString("s", "soon");
    DateTime fromString = store.GetDateTime("s", DateTime::MaxValue);
    EXPECT_EQ(fromString.ticks(), 0);
    EXPECT_EQ(fromString.kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(log.Count("Exception while getting key=[s]"), 1);
    store.SetLong("bad", INT64_MAX);
    EXPECT_EQ(store.GetDateTime("bad", DateTime::MaxValue), DateTime::MaxValue);
}

class StorageManagerTest : public CoreTest {
  protected:
    KivoStorageManager& Manager() {
        if (!manager_) manager_ = Node::Create("storage")->AddComponent<KivoStorageManager>();
        return *manager_;
    }
    KivoStorageManager* manager_ = nullptr;
};

TEST_F(StorageManagerTest, KeepsTheFirstStoreAndItsDirectory) {
    Manager().Initialize("a");
    KivoPlayerPrefs* first = Manager().thePlayerPrefs();
    Manager().Initialize("b");
    EXPECT_EQ(Manager().thePlayerPrefs(), first);
    EXPECT_EQ(first->defaultDirectory(), "a");
    Manager().ClearAndDeleteCurrPlayerPrefs();
    EXPECT_EQ(Manager().thePlayerPrefs(), nullptr);
    EXPECT_THROW(Manager().GetBlobFromStorageWriter(), InvalidOperationException);
}

TEST_F(StorageManagerTest, WriterResetDropsAPrefixLeftByAFailedSave) {
    KivoIStorageWriter& writer = Manager().GetAndResetStorageWriter(dataDir());
    writer.AddKeyPrefix("stuck_");  // a save that failed between add and remove
    writer.SetInt("x", 1);
    KivoIStorageWriter& again = Manager().GetAndResetStorageWriter(dataDir());
    again.SetInt("FreshInstallTime", 5);
    Manager().WriteStorageValues(dataDir());
    EXPECT_TRUE(Manager().thePlayerPrefs()->HasKey("FreshInstallTime"));
    EXPECT_FALSE(Manager().thePlayerPrefs()->HasKey("stuck_FreshInstallTime"));

    Manager().thePlayerPrefs()->AddKeyPrefix("left_");
    KivoIStorageReader& reader = Manager().GetAndReloadStorageReader(dataDir());
    EXPECT_EQ(reader.GetInt("FreshInstallTime", 0), 5);
}

TEST_F(StorageManagerTest, BlobsCarryTheWholeStore) {
    KivoIStorageWriter& writer = Manager().GetAndResetStorageWriter(dataDir());
    writer.SetString("name", "a;b:c\\d");
    writer.SetFloat("volume", 0.5f);
    std::string blob = Manager().GetBlobFromStorageWriter();
    Manager().GetAndResetStorageWriter(dataDir()).SetInt("other", 1);
    KivoIStorageReader& reader = Manager().GetStorageReaderFromBlob(dataDir(), blob);
    EXPECT_EQ(reader.GetString("name", ""), "a;b:c\\d");
    EXPECT_EQ(reader.GetFloat("volume", 0), 0.5f);
    EXPECT_FALSE(reader.HasKey("other"));
}

}  // namespace
