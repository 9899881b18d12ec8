#pragma once

class KivoIStorageReader;
class KivoIStorageWriter;

/// An object that keeps values in the one save store, each under its own keys.
class KivoISaveable {
  public:
    virtual ~KivoISaveable() = default;
    virtual void SaveMyData(KivoIStorageWriter& writer) = 0;
    /// Reads the keys back, each with an in-code default for a key that is missing.
    virtual void LoadMyData(KivoIStorageReader& reader) = 0;
};
