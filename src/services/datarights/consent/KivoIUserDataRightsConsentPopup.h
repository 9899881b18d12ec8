#pragma once

/// A launch consent popup as its handler drives it.
class KivoIUserDataRightsConsentPopup {
  public:
    virtual ~KivoIUserDataRightsConsentPopup() = default;
    /// Fits the popup to the safe area and shows the layout of the current orientation.
    virtual void UpdateView() = 0;
    virtual void ShowView() = 0;
    virtual void HideView() = 0;
    virtual void DismissView() = 0;
};
