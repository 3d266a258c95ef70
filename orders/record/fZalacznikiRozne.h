#pragma once

#include "platform/dicom/KvnDicomObraz.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QImage>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class KvnMediaView;
class KvnPdfView;
class TKvnAction;
class TKvnClientDataSet;
class TdmDokumenty;
class TobjDaneWizyty;

// What the attachments window is opened on: the group key, the owner's key, whether it may edit,
// and the DICOM files to add.
struct TKontekstZalacznikow {
    static constexpr const char* Opis = "grupa i właściciel załączników";
    int Klucz = 0;
    int Oryginal = 0;
    bool MozeEdytowac = false;
    QString PlikiDICOM;
    // Arguments 0 the group key, 1 the owner's key, 2 may edit, 3 the DICOM files.
    static TKontekstZalacznikow ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Załączniki": the pictures, PDF documents, DICOM objects and videos attached to one
// medical-record entry, kept as parts of one key in the documents database (the group key the
// entry keeps, the owner the entry's key). Arguments: 0 the group key, 1 the owner's key, 2 may
// edit, 3 DICOM files to add (one path a line; deleted once stored). OnSetResult hears of a new
// group and of the last attachment deleted.
class TfrmZalacznikiRozne : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TfrmZalacznikiRozne(QWidget* parent = nullptr);
    ~TfrmZalacznikiRozne() override;

    // Opens the window modally for the entry; the group key afterwards (0 when none is left).
    static int Pokaz(int AKlucz, int AOryginal, bool AMozeEdytowac, const QString& APlikiDICOM = {},
                     TobjDaneWizyty* AObiekt = nullptr, QWidget* AMaster = nullptr,
                     std::function<void(TKvnClientDataSet*)> AOnSetResult = {});

    // Where "Wyślij" sends a DICOM image: the defaults are this workstation, port 104, both titles
    // "VORN"; section [DICOM] WyslijHost, WyslijPort, WyslijAE of the settings file change them.
    struct CelWysylki {
        QString host = QStringLiteral("127.0.0.1");
        int port = 104;
        QString ae = QStringLiteral("VORN");
    };
    static CelWysylki Cel();

    void Install() override;

    std::function<void(TKvnClientDataSet*)> OnSetResult;
    TobjDaneWizyty* objDaneWizyty = nullptr;

    int FKlucz = 0;
    int FOryginal = 0;
    bool FDicomPDF = false;
    QString FOstatniBlad;
    TdmDokumenty* dmDokumenty() const { return m_dm.get(); }

    // Adds the file as an attachment of the kind; the path becomes the description when asked.
    void DodajZalacznik(const QString& AZawartosc, const QString& APlik, bool AOpis);
    void PokazZalacznik();
    void WczytajZalaczniki(bool AZPrzeladowaniem);
    // Saves the current attachment's bytes to the file (asks before replacing one).
    void ZapiszDoPliku(const QString& APlik);

    QLabel* lPacjent = nullptr;
    QComboBox* cbZalacznik = nullptr;
    QLineEdit* eOpis = nullptr;
    QCheckBox* cbDopasowanie = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsDicom1 = nullptr;
    QWidget* tsDicom2 = nullptr;
    QWidget* tsPdf = nullptr;
    QWidget* tsGrafika = nullptr;
    QWidget* tsVideo = nullptr;
    QWidget* tsPusta = nullptr;
    QLabel* lUwagi = nullptr;
    QLabel* imgGrafika = nullptr;

    // "DICOM 1"
    QLabel* imgDicom1 = nullptr;
    QWidget* pnlDicom1Sterowanie = nullptr;
    QCheckBox* cbDicomDopasowanie = nullptr;
    QSlider* tbZoom = nullptr;
    QSlider* tbRamka = nullptr;
    QSlider* tbSzerokosc = nullptr;
    QSlider* tbPoziom = nullptr;
    QSpinBox* seObraz = nullptr;
    QSpinBox* seSzybkosc = nullptr;
    QSpinBox* seOdbicie = nullptr;
    QSpinBox* seRotacja = nullptr;
    QSpinBox* seKolumny = nullptr;
    QSpinBox* seWiersze = nullptr;
    QPushButton* btnVideo = nullptr;
    QPushButton* btnReset = nullptr;
    int FCine = 0;

    // "DICOM 2"
    QLabel* imgDicom2 = nullptr;
    QComboBox* cbRozmiar2 = nullptr;
    QComboBox* cbKolory2 = nullptr;
    QComboBox* cbTrybMyszy2 = nullptr;

    TKvnAction* actNowy = nullptr;
    TKvnAction* actGrafika = nullptr;
    TKvnAction* actPDF = nullptr;
    TKvnAction* actDICOM = nullptr;
    TKvnAction* actVideo = nullptr;
    TKvnAction* actSkanuj = nullptr;
    TKvnAction* actDoPliku = nullptr;
    TKvnAction* actUsun = nullptr;
    TKvnAction* actZapisz = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actWyslij = nullptr;
    TKvnAction* actPoprzedni2 = nullptr;
    TKvnAction* actNastepny2 = nullptr;
    TKvnAction* actAtrybuty2 = nullptr;

    const KvnDicomObraz& Dicom() const { return m_dicom; }
    int Klatka() const { return m_klatka; }
    double Szerokosc() const { return m_szerokosc; }
    double Poziom() const { return m_poziom; }
    QString Zawartosc() const;
    KvnPdfView* Pdf() const { return m_pdf.get(); }
    KvnMediaView* Player() const { return m_player.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BudujAkcje();
    QWidget* BudujDicom1();
    QWidget* BudujDicom2();
    void DodajZPliku(const QString& AZawartosc, const QString& AFiltr, bool AWedlugRozszerzenia);
    void Usun();
    void Wyslij();
    void UsunPlikDICOM();
    KvnMediaView* Odtwarzacz();
    void ZapamietajUstawieniaDICOM();
    void PoZmianieDanychDICOM();
    void RysujDicom1();
    void RysujDicom2();
    void KrokCine();
    void ResetDICOM();
    void UstawStrony(QWidget* aktywna, const QList<QWidget*>& widoczne);
    void Odswiez();
    QString PlikRoboczy(const QString& AZawartosc) const;
    QString WybierzPlik(bool AZapis, const QString& AFiltr, const QString& ARozszerzenie);

    std::unique_ptr<TdmDokumenty> m_dm;
    KvnDicomObraz m_dicom;
    QString FPlikDICOM;
    QString m_blad2;
    int m_klatka = 0;
    int m_obraz2 = 0;
    double m_szerokosc = 0;
    double m_poziom = 0;
    struct Ustawienia {
        double szerokosc = 0;
        double poziom = 0;
        int klatka = 0;
        int odbicie = 0;
        int rotacja = 0;
    } m_reset;
    int m_kierunekCine = 1;
    QTimer* m_cine = nullptr;
    std::unique_ptr<KvnPdfView> m_pdf;
    std::unique_ptr<KvnPdfView> m_pdfDicom;
    QWidget* m_dicom1Obraz = nullptr;
    QLabel* lPomiar2 = nullptr;
    double m_rozmiar2 = 0;
    QString m_plikVideo;
    QString m_bladPdf;
    std::unique_ptr<KvnMediaView> m_player;
    QSlider* tbPozycja = nullptr;
    QImage m_grafika;
    QPoint m_mysz;
    bool m_zainstalowany = false;
};
