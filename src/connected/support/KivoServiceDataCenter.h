#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Where a support fact goes: the support e-mail's body, the support client's metadata, or both.
enum class DeliveryLocation { None = 0, Email = 1, Helpshift = 2, HelpshiftAndEmail = 3 };

/// One titled fact for customer support; its value is computed when the data is retrieved.
struct KivoServiceData {
    using DataCollection = std::function<std::string()>;
    std::string _title;
    DeliveryLocation _deliveryLocation = DeliveryLocation::None;
    DataCollection _collectEntry;

    std::string entryData() const { return _collectEntry ? _collectEntry() : std::string(); }
    bool GoesTo(DeliveryLocation where) const { return (int(_deliveryLocation) & int(where)) != 0; }
};

/// The facts a support request carries. The list is built once, right after construction (a
/// factory calls PopulateServiceData, as a constructor makes no virtual call); values are read
/// live at every retrieval.
class KivoServiceDataCenter {
  public:
    virtual ~KivoServiceDataCenter() = default;

    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> center(new T());  // T befriends the base for its protected constructor
        center->PopulateServiceData();
        return center;
    }

    // ---- virtual operations, in slot order
    virtual void PopulateServiceData();
    virtual std::vector<std::string> TagInformation();
    virtual void PopulateMigrationInformation();
    virtual void PopulateABTestInformation();
    virtual std::string GetProductName();
    virtual std::string GetSupportURL() { return supportURL; }
    virtual std::map<std::string, std::string> RetrieveHelpshiftData();

    void AddServiceDataEntry(const std::string& title, KivoServiceData::DataCollection collectionDelegate,
                             DeliveryLocation deliveryLocation);
    /// One "title : value" line for every e-mail entry, sorted by title.
    std::string RetrieveEmailData();
    /// Warns about every title met twice.
    void ValidateUniqueKeys() const;
    const std::vector<KivoServiceData>& serviceData() const { return serviceData_; }

    /// The support web page; a setting.
    std::string supportURL;

  protected:
    KivoServiceDataCenter() = default;
    void PopulateApplicationInformation();
    void PopulateOperatingSystemInformation();

  private:
    std::vector<KivoServiceData> serviceData_;
};

/// The card-game layer's facts: the framework's, then the online-play section.
class TavoServiceDataCenter : public KivoServiceDataCenter {
  public:
    void PopulateServiceData() override;
    virtual void PopulateOnlineGameInformation();

  protected:
    TavoServiceDataCenter() = default;
};
