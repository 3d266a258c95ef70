#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TdmKodyTerytorialne;

// What the look-up of EU insurers starts narrowed by.
struct TKontekstUbezpieczycielaUE {
    static constexpr const char* Opis = "kraj, nazwa i kod instytucji";
    QString Kraj;
    QString Nazwa;
    QString Kod;
};

// "Wybór ubezpieczyciela UE": the insurance institutions of the EU countries, narrowed by the
// country, a fragment of the name (in any letter case) and of the institution code, listed by
// country, name and town. Opened on the context above.
class TskUbezp_UE : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskUbezp_UE(QWidget* parent = nullptr);
    ~TskUbezp_UE() override;

    // The pick of the last look-up that ended with OK; emptied when the program ends.
    static inline QString Id;
    static inline QString KodInst;
    static inline QString Nazwa;
    static inline QString Kraj;

    // Opens the look-up modally with the document's country, acronym and code and frees it
    // afterwards; true when an institution was picked (the results are emptied first).
    static bool Wybierz(QWidget* parent, const QString& AKraj, const QString& ANazwa, const QString& AKod);

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;

    TdmKodyTerytorialne* dmKodyTerytorialne() const { return m_dm.get(); }

    TKvnComboBox* cbKraj = nullptr;
    TKvnEdit* eNazwa = nullptr;
    TKvnEdit* eKod = nullptr;

private:
    std::unique_ptr<TdmKodyTerytorialne> m_dm;
};
