#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QPointer>
#include <memory>

class KvnDataSource;
class QPushButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnDate;
class TKvnRadioGroup;
class TKvnRegisterActions;
class TdlgGrafika;
class TdlgSkanowanie;
class TdmDokumenty;
class TdmPacjenci;
class TobjDaneWizyty;

// "Dokumenty różne": the patient's miscellaneous documents of a visit, a unit or a period (office
// documents, PDF files, scans and pictures), each a position of the patient's medical folder
// whose file lives in the documents database. Opened docked with a visit object as parameter
// object; arguments: unit kind ('G', 'O', 'I', 'R'), unit key, unit name, person key, visit key,
// the documents' day number. The filter lives in the visit object's named values and so
// outlives the window.
class TfrmDokumentyRozne : public TkvnEditForm {
    Q_OBJECT

public:
    // How often a file chosen for a new document is tried, and the pause between tries.
    static constexpr int kProbyPliku = 10;
    static constexpr int kPrzerwaProbMs = 200;

    explicit TfrmDokumentyRozne(QWidget* parent = nullptr);
    ~TfrmDokumentyRozne() override;

    void Install() override;
    void KvnTestForm() override;
    void CloseTest() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    TdmDokumenty* dmDokumenty() const { return m_dm.get(); }
    // Set by a hosting window.
    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;
    int OstatniTypSzablonu() const { return m_typSzablonu; }

    // The file a file dialog hands back; the dialog is run through the modal point so that
    // tests answer it. The name filter chosen comes back in filtr.
    QString WybierzPlik(const QString& filtry, int& filtr);

    TKvnAction* actOtworz = nullptr;
    TKvnDBAction* actWordNowy = nullptr;
    TKvnDBAction* actOONowy = nullptr;
    TKvnDBAction* actWordZeWzoru = nullptr;
    TKvnDBAction* actPDF = nullptr;
    TKvnDBAction* actSkanowanie = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actGridEnabled = nullptr;

    TKvnRadioGroup* rgDokumenty = nullptr;
    TKvnDate* eDataOd = nullptr;
    TKvnDate* eDataDo = nullptr;
    TKvnCheckBox* cbTylkoZakladu = nullptr;
    TKvnDBGrid* gDokumenty = nullptr;
    QPushButton* btnPusty = nullptr;
    QWidget* Edytor = nullptr;

    QPointer<TdlgGrafika> dlgGrafika;
    QPointer<TdlgSkanowanie> dlgSkanowanie;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujOkno();
    void BudujAkcje();
    void UstawEdycje(bool mozna);
    QString RodzajJednostki() const;
    void PokazFiltr();
    void OtworzListe();
    void Odlacz();
    QString Naglowek() const;

    // Algorithms of the actions.
    int NowaPozycja(const QString& zawartosc, const QString& opis, const QString& plik);
    void NaBiezacaWizyte();
    void NowyPusty(const QString& zawartosc);
    void ZeWzoru();
    void NowyPdf();
    void PrzedSkanowaniem();
    void Skan();
    void Otworz();
    void PoZmianieWiersza();
    void ZamknijAplikacje();
    void ZapiszTypSzablonu(int typ);
    int CzytajTypSzablonu() const;

    TobjDaneWizyty* m_obj = nullptr;
    QPointer<QObject> m_objQ;
    QPointer<TdmPacjenci> m_dmPacjenci;
    std::unique_ptr<TdmDokumenty> m_dm;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    KvnDataSource* srcPacjent = nullptr;
    KvnDataSource* srcDokumenty = nullptr;
    QList<QWidget*> m_edycje;

    QString m_rodzaj;
    // What this opening was given.
    TKontekstDokumentowRoznych m_kontekst;
    QDate m_data;
    int m_typSzablonu = 1;
    bool m_podlaczone = false;
};

// The documents module of the miscellaneous documents window open on the visit object (the
// window keeps it there while open); none while no such window is open.
TdmDokumenty* DokumentyRozneWizyty(const TobjDaneWizyty& AWizyta);
