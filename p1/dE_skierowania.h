#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KvnDataSet;
class TdmPacjenci;
class TdmZlecenia;

// The e-referral module of the P1 platform as the referral window drives it: it builds the
// clinical documents of the current referral, signs and sends them, reads a referral's
// identifiers and status and cancels it. Platform errors raise nothing: after each operation the
// module holds its error and warning flags and lists, and what the platform returned. The P1
// exchange itself (documents, signatures, SOAP) is the platform series'; it registers its module
// through Fabryka, and until one is registered no window offers the exchange.
class TdmE_skierowania : public QObject {
    Q_OBJECT

public:
    explicit TdmE_skierowania(QObject* owner = nullptr) : QObject(owner) {}
    ~TdmE_skierowania() override = default;

    // How windows make the module; empty while no P1 exchange is installed.
    static inline std::function<std::unique_ptr<TdmE_skierowania>()> Fabryka;
    static bool Dostepny() { return static_cast<bool>(Fabryka); }

    // The modules and rows the documents are built from.
    TdmZlecenia* dmZlecenia = nullptr;
    TdmPacjenci* dmPacjenci = nullptr;
    KvnDataSet* DaneUbezpieczenia = nullptr;
    KvnDataSet* DaneRozpoznania = nullptr;

    virtual QString UtworzSkierSpecjalistyka() = 0;
    // ARodzaj: "DGN" or "ZBG".
    virtual QString UtworzSkierDiagZab(const QString& ARodzaj) = 0;
    virtual QString UtworzSkierDoSzpitala() = 0;
    // Signs and sends the document with the task id (in and out); true when accepted at once;
    // AZakonczone when the referral's key and access code are known.
    virtual bool ZapisSkierowania(const QString& ADokument, QString& AIdZadania, bool& AZakonczone) = 0;
    virtual bool OdczytDanychSkierowania() = 0;
    virtual bool OdczytDokumentuSkierowania() = 0;
    // The cancelling document of the current referral; the cancelled number's root and extension.
    virtual QString UtworzAnulowanieSkierowania(QString& ARoot, QString& AExtension) = 0;
    virtual bool AnulowanieSkierowania(const QString& ADokument) = 0;

    bool Blad = false;
    bool Ostrzezenie = false;
    QStringList Bledy;
    QStringList Ostrzezenia;
    QString Komentarze;
    QString Status;
    QString Klucz;
    QString KodDostepu;
    // The provider's P1 identifier and the referral number of the last document built.
    QString IdentyfikatorP1;
    QString NumerSkierowania;
};
