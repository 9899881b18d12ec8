#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "CoreTestSupport.h"
#include "core/app/KivoISaveable.h"
#include "core/storage/KivoSaveLoadChain.h"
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

// A save writes the store whole after a reset; the store keeps its entries across the reset and
// updates them in place. Whatever the writes, the result must be the map, and the text, that a
// store emptied first would hold, also for the writes that come after it.
TEST_F(StoreTest, RewriteLeavesWhatAnEmptiedStoreWould) {
    std::mt19937 random(7);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> keys;
    for (int i = 0; i < 24; ++i) keys.push_back("k" + std::to_string(i) + (i % 3 ? "" : ";sep"));
    const std::vector<KivoStorageValue> values = {KivoStorageValue(0.0f),
                                                  KivoStorageValue(-0.0f),
                                                  KivoStorageValue(1),
                                                  KivoStorageValue(2),
                                                  KivoStorageValue(std::string("a:b")),
                                                  KivoStorageValue(std::string("c")),
                                                  KivoStorageValue(true),
                                                  KivoStorageValue(int64_t{5})};
    struct Write {
        std::string prefix, key;
        KivoStorageValue value;
    };
    auto entriesOf = [](const KivoDictionaryStorage& s) {
        std::vector<std::string> out;
        for (const auto& [k, v] : s.GetDictionary())
            out.push_back(k + "=" + KivoPlayerPrefs::ValueText(v) + "/" + std::string(KivoPlayerPrefs::TypeTag(v)));
        return out;
    };
    // A text's order follows the texts before it: what it must hold is the store's entries.
    auto entriesOfText = [&entriesOf](const std::string& text) {
        KivoPlayerPrefs back("");
        back.Deserialize(text);
        EXPECT_EQ(back.entriesSkipped, 0u);
        std::vector<std::string> out = entriesOf(back);
        std::sort(out.begin(), out.end());
        return out;
    };
    KivoPlayerPrefs kept("");
    std::vector<Write> last;
    for (int save = 0; save < 400; ++save) {
        std::vector<Write> writes = last;
        if (writes.empty() || pick(6) == 0) {
            writes.clear();
            for (int i = 0; i < 10 + pick(10); ++i) writes.push_back({"", keys[pick(24)], values[pick(8)]});
        }
        for (Write& w : writes)
            if (pick(5) == 0) w.value = values[pick(8)];
        switch (pick(8)) {
            case 0:  // an entry not written this time
                writes.erase(writes.begin() + pick(static_cast<int>(writes.size())));
                break;
            case 1:  // a new one somewhere
                writes.insert(writes.begin() + pick(static_cast<int>(writes.size()) + 1),
                              {"", keys[pick(24)], values[pick(8)]});
                break;
            case 2:  // two in the other order
                if (writes.size() > 1)
                    std::swap(writes[0], writes[static_cast<size_t>(pick(static_cast<int>(writes.size())))]);
                break;
            case 3:  // a key written twice
                writes.push_back(writes[static_cast<size_t>(pick(static_cast<int>(writes.size())))]);
                writes.back().value = values[pick(8)];
                break;
            case 4:  // the same key under a prefix
                writes[static_cast<size_t>(pick(static_cast<int>(writes.size())))].prefix = "p.";
                break;
        }
        const int readAt = pick(4) == 0 ? pick(static_cast<int>(writes.size())) : -1;
        KivoPlayerPrefs fresh("");
        kept.ResetForRewrite();
        for (size_t i = 0; i < writes.size(); ++i) {
            if (static_cast<int>(i) == readAt)
                EXPECT_EQ(kept.HasKey(writes.back().key), fresh.HasKey(writes.back().key));
            for (KivoDictionaryStorage* s :
                 {static_cast<KivoDictionaryStorage*>(&kept), static_cast<KivoDictionaryStorage*>(&fresh)}) {
                s->AddKeyPrefix(writes[i].prefix);
                s->SetValue(writes[i].key, writes[i].value);
                s->RemoveKeyPrefix(writes[i].prefix);
            }
        }
        ASSERT_EQ(entriesOfText(kept.Serialize()), entriesOfText(fresh.Serialize())) << "save " << save;
        ASSERT_EQ(entriesOf(kept), entriesOf(fresh)) << "save " << save;
        // Between saves: a write of a new key, or a removal.
        if (pick(4) == 0) {
            std::string key = "between" + std::to_string(pick(3));
            kept.SetInt(key, save);
            fresh.SetInt(key, save);
            EXPECT_EQ(entriesOf(kept), entriesOf(fresh)) << "save " << save;
        } else if (pick(6) == 0 && !writes.empty()) {
            kept.DeleteKey(writes[0].prefix + writes[0].key);
            fresh.DeleteKey(writes[0].prefix + writes[0].key);
            EXPECT_EQ(entriesOfText(kept.Serialize()), entriesOfText(fresh.Serialize())) << "save " << save;
        }
        last = writes;
    }
}

// Two writers of one save sharing a key: the entry stays where the first put it with the last
// value, and the entries behind it are still kept and reused, through value changes on either
// write.
TEST_F(StoreTest, RewriteOfAKeyWrittenTwiceKeepsItsFirstPlace) {
    KivoPlayerPrefs prefs("");
    struct Save {
        int first, second, last;
        const char* entries;
    };
    const Save saves[] = {
        {1, 1, 4, "a=1 b=2 c=4"}, {1, 1, 4, "a=1 b=2 c=4"}, {1, 3, 4, "a=3 b=2 c=4"},
        {1, 3, 5, "a=3 b=2 c=5"}, {3, 3, 5, "a=3 b=2 c=5"}, {3, 1, 5, "a=1 b=2 c=5"},
    };
    // The store in its order, and the text's entries (in the order of the texts before it) sorted.
    auto entries = [&prefs](std::string_view text) {
        std::string inStore, inText;
        for (const auto& [k, v] : prefs.GetDictionary())
            inStore += (inStore.empty() ? "" : " ") + k + "=" + KivoPlayerPrefs::ValueText(v);
        std::vector<std::string_view> parts;
        KivoPlayerPrefs::SafeSplit(text, " ; ", parts, true);
        std::sort(parts.begin(), parts.end());
        for (std::string_view part : parts) inText += std::string(inText.empty() ? "" : " ") + std::string(part);
        return std::pair(inStore, inText);
    };
    for (const Save& save : saves) {
        prefs.ResetForRewrite();
        prefs.SetInt("a", save.first);
        prefs.SetInt("b", 2);
        prefs.SetInt("a", save.second);
        prefs.SetInt("c", save.last);
        auto [inStore, inText] = entries(prefs.Serialize());
        EXPECT_EQ(inStore, save.entries) << save.first << save.second << save.last;
        EXPECT_EQ(inText,
                  Format("a : {0} : System.Int32 b : 2 : System.Int32 c : {1} : System.Int32", save.second, save.last));
        EXPECT_EQ(prefs.lastKeyWrittenTo(), "c");
    }
    // Behind a shared key the walk still drops what the save no longer writes.
    prefs.ResetForRewrite();
    prefs.SetInt("a", 1);
    prefs.SetInt("a", 2);
    prefs.SetInt("d", 6);
    auto [inStore, inText] = entries(prefs.Serialize());
    EXPECT_EQ(inStore, "a=2 d=6");
    EXPECT_EQ(inText, "a : 2 : System.Int32 d : 6 : System.Int32");
}

// A rewrite that finds a key where it walks names the last key written by its entry: the key
// outlives the entry whichever way the entry goes.
TEST_F(StoreTest, TheLastKeyWrittenOutlivesItsEntry) {
    const std::string first = "a key long enough to live apart", second = "the key that follows it";
    const std::vector<std::pair<std::string, std::function<void(KivoPlayerPrefs&)>>> ways = {
        {"removed", [&](KivoPlayerPrefs& p) { p.DeleteKey(first); }},
        {"emptied", [](KivoPlayerPrefs& p) { p.DeleteAll(); }},
        {"left out of the next rewrite", [](KivoPlayerPrefs& p) { p.ResetForRewrite(), p.HasKey("none"); }},
        {"handed to a store that goes",
         [](KivoPlayerPrefs& p) {
             KivoPlayerPrefs other("");
             p.TakeEntriesOf(other);
         }},
    };
    for (const auto& [way, takeAway] : ways) {
        KivoPlayerPrefs prefs("");
        prefs.SetInt(first, 1);
        prefs.SetInt(second, 2);
        prefs.Serialize();
        prefs.ResetForRewrite();
        prefs.SetInt(first, 3);
        EXPECT_EQ(prefs.lastKeyWrittenTo(), first) << way;
        takeAway(prefs);
        EXPECT_FALSE(prefs.HasKey(first)) << way;
        const std::vector<std::string> reuse(16, std::string(first.size(), '#'));  // the room given back
        EXPECT_EQ(prefs.lastKeyWrittenTo(), first) << way;
    }
}

TEST_F(StoreTest, RewriteUnreachedEntriesGoBeforeAnyRead) {
    KivoPlayerPrefs prefs("");
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    prefs.dictionaryChanged = false;
    prefs.ResetForRewrite();
    EXPECT_TRUE(prefs.dictionaryChanged);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetDictionary().size(), 1u);
    prefs.SetInt("c", 4);
    EXPECT_EQ(prefs.Serialize(), "a : 1 : System.Int32 ; c : 4 : System.Int32");
}

// Keys written in or left out of the middle of a save move the entries behind them as they are:
// the entry of a key written again in its turn is the one that was there.
TEST_F(StoreTest, RewriteWithKeysInOrOutKeepsTheEntriesBehind) {
    KivoPlayerPrefs prefs("");
    struct Save {
        std::vector<std::string> keys;
        std::set<std::string> made;  // entries made anew
    };
    const Save saves[] = {
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {{"a", "n1", "n2", "b", "c", "d", "e"}, {"n1", "n2"}},
        {{"a", "b", "c", "d", "e"}, {}},
        {{"a", "b", "e"}, {}},
        {{"a", "d", "b", "e"}, {"d"}},
        // "e" met ahead: what stands before it goes, and "a" comes back behind it.
        {{"e", "a"}, {"a"}},
    };
    std::map<std::string, const KivoStorageValue*> before;
    for (const Save& save : saves) {
        prefs.ResetForRewrite();
        for (const std::string& key : save.keys) prefs.SetInt(key, 1);
        EXPECT_EQ(prefs.GetDictionary().Keys(), save.keys);
        for (const std::string& key : save.keys) {
            const KivoStorageValue* at = prefs.GetDictionary().TryGet(key);
            if (!save.made.contains(key)) EXPECT_EQ(at, before[key]) << key;
            before[key] = at;
        }
    }
}

// The store's map iterates as the engine's ordered map does, holes and all, whatever the adds and
// removals between, and positions put in and taken out move the entries behind.
TEST(StorageMap, OrderFollowsTheOrderedMap) {
    std::mt19937 random(3);
    KivoStorageMap map;
    OrderedMap<std::string, KivoStorageValue> model;
    std::vector<std::string> order;  // the model of positions while there are no holes
    auto same = [&] {
        std::vector<std::string> mine, theirs;
        for (const auto& [k, v] : map) mine.push_back(k + "=" + KivoPlayerPrefs::ValueText(v));
        for (const auto& [k, v] : model) theirs.push_back(k + "=" + KivoPlayerPrefs::ValueText(v));
        return mine == theirs && map.size() == model.size();
    };
    for (int step = 0; step < 2000; ++step) {
        const std::string key = "k" + std::to_string(random() % 40);
        const int value = static_cast<int>(random() % 100);
        switch (random() % 4) {
            case 0:
            case 1: {
                bool added = false;
                map.FindOrAdd(key, added).item.second = value;
                EXPECT_EQ(added, !model.Contains(key));
                model[key] = value;
                break;
            }
            case 2:
                EXPECT_EQ(map.Remove(key), model.Remove(key));
                break;
            default:
                if (random() % 8 == 0) {
                    map.Clear();
                    model.Clear();
                }
        }
        ASSERT_TRUE(same()) << "step " << step;
    }
    map.Clear();
    for (int step = 0; step < 500; ++step) {
        const size_t at = random() % (order.size() + 1);
        const std::string key = "p" + std::to_string(step);
        if (random() % 3 || order.empty()) {
            map.InsertAt(at, key, step);
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), key);
        } else {
            const size_t last = std::min(order.size(), at + random() % 4);
            const size_t first = std::min(at, last);
            map.EraseAt(first, last);
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(first),
                        order.begin() + static_cast<std::ptrdiff_t>(last));
        }
        ASSERT_EQ(map.Keys(), order) << "step " << step;
        for (const std::string& k : order) ASSERT_TRUE(map.Contains(k));
        ASSERT_FALSE(map.holes());
    }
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

TEST_F(StorageManagerTest, ASaveThatWritesNothingLeavesNothing) {
    Manager().GetAndResetStorageWriter(dataDir()).SetInt("x", 1);
    Manager().WriteStorageValues(dataDir());
    Manager().GetAndResetStorageWriter(dataDir());
    Manager().WriteStorageValues(dataDir());
    // The copies went before the empty text was written.
    for (const std::string& path :
         {KivoFileSaveLoad::GetFilePathA(dataDir()), KivoFileSaveLoad::GetFilePathB(dataDir())})
        EXPECT_TRUE(!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0) << path;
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
