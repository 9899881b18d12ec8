/*
 * Exercises the cloud-save clients, their manager and the device history against a server played
 * by the test. CloudTestContainer answers reads and writes through the client's own callbacks
 * within the same call, so results can be checked without running frames. A read compares the
 * data's hash with the last one taken over, and a write is refused until a read has succeeded in
 * the session. A submission stays in memory and on disk until its confirmation turns it into the
 * cached cloud data. The fixture creates clients as components on nodes and clears the scene
 * before the base teardown.
 */
#include "CoreTestSupport.h"

#include "core/cloud/KivoAppleCloudSaveClients.h"
#include "core/cloud/KivoAppleCloudSaveManager.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "engine/base/Digest.h"
#include "engine/host/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

// A subscription container whose server answers what the test says.
class CloudTestContainer : public KivoAppleCloudSaveClientTesselContainer {
    CORVANE_OBJECT(CloudTestContainer, KivoAppleCloudSaveClientTesselContainer)
  public:
    bool readError = false;
    std::string readData, readInfo;
    std::vector<std::string> written;
    // When false, a write stays under way until the test calls OnWriteDataCallback itself.
    bool answerWrites = true;
    std::string storeToSend = "payload";
    void ReadDataFromCloudServer() override { OnReadDataCallback(readError, readData, readInfo); }
    void WriteDataToCloudServer(const std::string& data) override {
        // Recorded before the answer, so the list shows what was sent even when no confirmation
        // follows.
        written.push_back(data);
        if (answerWrites) OnWriteDataCallback(false, {});
    }
    std::string CreateSubmittedDataToBeSentToCloud() override { return storeToSend; }
};
REFLECT(CloudTestContainer) {}

namespace {

class CloudSaveTest : public CoreTest {
  protected:
    void TearDown() override {
        // Components go first, while what the base fixture set up is still there for them.
        SceneManager::instance().Reset();
        CoreTest::TearDown();
    }
    template <class T>
    T* Client() {
        return Node::Create("Client")->AddComponent<T>();
    }
    // Builds cloud data with the game's own store class, so the client gets a text it can really
    // decipher.
    static std::string Enciphered(std::initializer_list<std::pair<const char*, const char*>> values) {
        KivoPlayerPrefs store("x");
        for (auto& [k, v] : values) store.SetString(k, v);
        return store.SerializeAndEncrypt();
    }
};

TEST_F(CloudSaveTest, TheManagerRemovesItsClientsAndItselfSoTheFeatureIsOff) {
    Node* node = Node::Create("Cloud");
    // The node stays inactive while the clients are assigned; activating it afterwards lets the
    // manager start with the full list. The empty entry in the middle checks that a missing client
    // is tolerated.
    node->SetActive(false);
    auto* manager = node->AddComponent<KivoAppleCloudSaveManager>();
    auto* tessel = Client<KivoAppleCloudSaveClientTesselContainer>();
    auto* free = Client<KivoAppleCloudSaveClientFreeContainer>();
    manager->clients = {Ref<KivoAppleCloudSaveClientBase>(tessel), {}, Ref<KivoAppleCloudSaveClientBase>(free)};
    node->SetActive(true);
    EXPECT_TRUE(manager->clients.empty());
    // A Ref to a removed object tests false, which is how the removal shows.
    EXPECT_FALSE(Ref<KivoAppleCloudSaveClientBase>(tessel));
    EXPECT_FALSE(Ref<KivoAppleCloudSaveManager>(manager));
    EXPECT_FALSE(KivoAppleCloudSaveManager::IsFeatureAvailable());
}

TEST_F(CloudSaveTest, DeviceHistoryKeepsOnePairPerDeviceAndMakesAnIdWhenNoneIsStored) {
    KivoDictionaryStorage store;
    store.SetInt("AppleCloud_LastTransactionOnDeviceCount", 3);
    // Traced: t1 is stored for the phone, the pair with the blank device id is dropped, and t3
    // replaces t1. One pair remains, and it is saved again under index 0 with a count of 1.
    const char* pairs[3][2] = {{"phone", "t1"}, {"", "t2"}, {"phone", "t3"}};
    for (int i = 0; i < 3; ++i) {
        store.SetString("AppleCloud_LastTransactionDeviceID_" + std::to_string(i), pairs[i][0]);
        store.SetString("AppleCloud_LastTransactionOnDevice_" + std::to_string(i), pairs[i][1]);
    }
    KivoAppleCloudDeviceHistory history;
    history.LoadMyData(store);
    EXPECT_EQ(history.cloudDeviceId.size(), 36u);  // a new hyphenated id
    ASSERT_EQ(history.lastTransactionByDevice.size(), 1u);
    EXPECT_EQ(history.GetLastTransaction("phone"), "t3");
    KivoDictionaryStorage saved;
    history.SaveMyData(saved);
    EXPECT_EQ(saved.GetInt("AppleCloud_LastTransactionOnDeviceCount", 0), 1);
    EXPECT_EQ(saved.GetString("AppleCloud_LastTransactionOnDevice_0", ""), "t3");
    // The new id is saved with the history, so a later load finds it instead of making another.
    EXPECT_EQ(saved.GetString("AppleCloud_DeviceId", ""), history.cloudDeviceId);
}

TEST_F(CloudSaveTest, AReadTakesOverNewCloudDataAndNoDataAtAllCountsAsSuccess) {
    auto* client = Client<CloudTestContainer>();
    // Leaves an earlier submission in memory and on disk, so that the successful read has
    // something to clear.
    client->submittedDataSentToCloud = "old submission";
    client->SaveAllFilesAndDataToDisk();
    ASSERT_TRUE(Files::current()->Exists("AppleCloud_SubmittedCloudData.txt"));
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };

    // The four recorded answers come from here on: code 11 is taken as no data and succeeds, code
    // 4 is a failure, unreadable text fails with a logged error, and a valid store succeeds.
    client->readError = true;
    client->readInfo = "CKErrorDomain_11";
    client->LoadLastSaveFileFromCloud(record);
    EXPECT_TRUE(client->anyCloudReadWasSuccessfulThisSession);
    EXPECT_FALSE(Files::current()->Exists("AppleCloud_SubmittedCloudData.txt"));
    EXPECT_TRUE(client->submittedDataSentToCloud.empty());

    client->readInfo = "CKErrorDomain_4";
    client->LoadLastSaveFileFromCloud(record);
    client->readError = false;
    client->readData = "not a store";
    {
        ExpectErrors guard{"not a valid Base-64"};
        client->LoadLastSaveFileFromCloud(record);
    }
    std::string cloud = Enciphered({{"Level", "7"}});
    client->readData = cloud;
    client->LoadLastSaveFileFromCloud(record);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(client->lastConfirmedRemoteOnCloud, cloud);
    EXPECT_EQ(client->lastCloudDataMergedHash, Md5Hex(cloud));
    // The same data again is nothing new.
    client->lastConfirmedRemoteOnCloud = "kept";
    client->LoadLastSaveFileFromCloud(record);
    EXPECT_EQ(client->lastConfirmedRemoteOnCloud, "kept");
    KivoDictionaryStorage saved;
    client->SaveMyData(saved);
    EXPECT_EQ(saved.GetString("lastCloudDataMergedHash", ""), Md5Hex(cloud));
}

TEST_F(CloudSaveTest, AWriteNeedsAReadFirstAndItsConfirmationBecomesTheCachedData) {
    auto* client = Client<CloudTestContainer>();
    client->deviceHistory.cloudDeviceId = "this";
    client->deviceHistory.SetLastTransaction("this", "t1");
    EXPECT_FALSE(client->SaveCurrentDataToCloud()) << "no successful read in this run";
    client->anyCloudReadWasSuccessfulThisSession = true;
    // Holds the confirmation back so that the state between sending and confirming can be seen.
    client->answerWrites = false;
    ASSERT_TRUE(client->SaveCurrentDataToCloud());
    EXPECT_EQ(client->written, (std::vector<std::string>{"payload"}));
    EXPECT_EQ(client->submittedDataSentToCloud, "payload");
    EXPECT_EQ(Files::current()->Read("AppleCloud_SubmittedCloudData.txt"), "payload");
    EXPECT_FALSE(client->SaveCurrentDataToCloud()) << "a write is under way";
    // The late confirmation moves the payload from the submission to the confirmed data and its
    // cache file, then removes the submission file.
    client->OnWriteDataCallback(false, {});
    EXPECT_EQ(client->lastConfirmedRemoteOnCloud, "payload");
    EXPECT_EQ(Files::current()->Read("cachedCloudData.txt"), "payload");
    EXPECT_TRUE(client->submittedDataSentToCloud.empty());
    EXPECT_FALSE(Files::current()->Exists("AppleCloud_SubmittedCloudData.txt"));
    // Emptied only after the write was confirmed, so this refusal comes from having nothing to
    // send and not from a write under way.
    client->storeToSend.clear();
    EXPECT_FALSE(client->SaveCurrentDataToCloud()) << "nothing to send";
}

TEST_F(CloudSaveTest, TheFreeContainerNeverReadsAndAlwaysTakesTheCloudData) {
    auto* client = Client<KivoAppleCloudSaveClientFreeContainer>();
    int answered = 0;
    // Success adds 10 and failure adds 1, so a total of 1 means exactly one answer, and a negative
    // one.
    client->LoadLastSaveFileFromCloud([&](bool ok) { answered += ok ? 10 : 1; });
    EXPECT_EQ(answered, 1);
    KivoPlayerPrefs store("x");
    // Even empty cloud data is to be merged here, with no hash comparison in the way.
    EXPECT_TRUE(client->DetermineWhetherNeedsToMergeData("", store));
    EXPECT_FALSE(client->SaveCurrentDataToCloud()) << "no store to send without a storage manager";
    KivoDictionaryStorage saved;
    client->SaveMyData(saved);
    // The flag is saved as true although no merge has taken place, and the hash key is written
    // too, whatever its value.
    EXPECT_TRUE(saved.GetBool("needsToConfirmMergeDataFromFreeToTessel", false));
    EXPECT_TRUE(saved.HasKey("lastFreeCloudDataMergedHash"));
}

}  // namespace
