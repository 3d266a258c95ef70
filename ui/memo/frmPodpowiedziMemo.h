#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <memory>

class KvnDataSource;
class QLabel;
class QWidget;
class TKvnClientDataSet;
class TKvnCustomAction;
class TKvnDataSetProvider;
class TKvnDBAction;
class TKvnDBCheckBox;
class TKvnDBMemo;
class TKvnDBNavigator;
class TKvnRegisterActions;

// What the hints window is opened on: the memo field's address and whether the user may manage
// the general and unit hints.
struct TKontekstPodpowiedziMemo {
    static constexpr const char* Opis = "adres pola i prawo do podpowiedzi ogólnych";
    QString Adres;
    bool Prawa = false;
    // Argument 0 the address, 1 the right.
    static TKontekstPodpowiedziMemo ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The edit window of the hints of one memo field address, on the context above. Without the right
// the user sees and edits only the personal hint of the field for the current unit.
class TfrmPodpowiedziMemo : public TkvnForm {
    Q_OBJECT

public:
    explicit TfrmPodpowiedziMemo(QWidget* parent = nullptr);
    ~TfrmPodpowiedziMemo() override;

    void Install() override;

    TKvnClientDataSet* Podpowiedzi() const { return m_podpowiedzi; }

    TKvnCustomAction* actNowa = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnCustomAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnCustomAction* actZPliku = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actSterCanEdit = nullptr;
    TKvnCustomAction* actGrdEnabled = nullptr;

    TKvnDBCheckBox* chkZaklad = nullptr;
    TKvnDBCheckBox* chkOsoba = nullptr;
    TKvnDBMemo* memPodpowiedzi = nullptr;
    TKvnDBNavigator* grdPodpowiedzi = nullptr;
    QWidget* pnlSterowanie = nullptr;
    QLabel* lblAdres = nullptr;

    void Otworz();
    void Nowa();
    void ZPliku();

private:
    void BuildWindow();
    void BuildActions();
    void TestForm();
    void CalcFields();
    QString NazwaZakladu(int key) const;
    QString NazwaOsoby(int key) const;

    std::unique_ptr<TKvnRegisterActions> m_komendy;
    TKvnDataSetProvider* m_provider = nullptr;
    TKvnClientDataSet* m_podpowiedzi = nullptr;
    KvnDataSource* m_source = nullptr;

    QString m_adres;
    bool m_prawa = false;
    int m_zaklad = 0;
    QString m_nazwaZakladu;
    int m_osoba = 0;
    QString m_nazwaOsoby;
    QString m_plik;
    bool m_jestPlik = false;
};
