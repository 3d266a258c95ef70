#pragma once

#include "p1/P1Nadawca.h"
#include "platform/xml/XmlDocument.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class KvnDataSet;
class TdmPacjenci;
class TdmZlecenia;
class TP1_Firma;
class TP1_LekarzPiel;
class TP1_Pacjent;
class TP1_Zlecenie;
class TP1_zaklad;
class TP1Wywolanie;
class XmlNode;
namespace ObslugaSkierowania {
struct Dane;
}

// The client of the P1 e-referral service. The issuing side builds a referral of the current
// order, has the user sign it and sends it, reads its access data and status and cancels it; the
// realising side downloads a referral by key or access code, refuses or accepts it and reports
// missing documents, resignation and the end of realisation. An answer that reports an error
// raises nothing: the operation leaves its error flag and lists in the last-call state; what is
// missing before a call (credentials, data, a signature) and a failed exchange raise.
class TdmE_skierowania : public QObject {
    Q_OBJECT

public:
    explicit TdmE_skierowania(QObject* owner = nullptr);
    ~TdmE_skierowania() override;

    // The modules and rows the documents are built from.
    TdmZlecenia* dmZlecenia = nullptr;
    TdmPacjenci* dmPacjenci = nullptr;
    KvnDataSet* DaneUbezpieczenia = nullptr;
    KvnDataSet* DaneRozpoznania = nullptr;

    // --- Issuing ---
    QString UtworzSkierSpecjalistyka();
    // ARodzaj: "DGN" for a diagnostic examination, anything else for a procedure.
    QString UtworzSkierDiagZab(const QString& ARodzaj);
    QString UtworzSkierDoSzpitala();
    // Signs and sends the document with the task id (in and out); true when final: the referral's
    // key came back without a task id still pending.
    bool ZapisSkierowania(const QString& ADokument, QString& AIdZadania, bool& AZakonczone);
    // After a failed sending: true when P1 gave both the key and the access code.
    bool OdczytDanychSkierowania();
    bool OdczytDokumentuSkierowania();
    // The cancelling document of the current referral; the cancelled number's root and extension.
    QString UtworzAnulowanieSkierowania(QString& ARoot, QString& AExtension);
    // Sends the cancelling document built last by this module.
    bool AnulowanieSkierowania(const QString& ADokument);

    // --- Realising (true once answered; the answer's error is in Blad) ---
    bool OdczytSkierowaniaDoRealizacji(const QString& AKlucz, const QString& AKod);
    bool OdmowaPrzyjeciaDoRealizacji(const QString& AKlucz, const QString& APrzyczyna);
    // AKodyZak: the realising unit's code V, "|", code VII (further parts not read).
    bool PrzyjecieDoRealizacji(const QString& AKlucz, const QString& AKomentarz, bool ARefundacja,
                               const QString& AKodyZak);
    // ANrSkRoot is the issuer's OID without ".4.1", ANrSkExt the referral number.
    bool ZgloszenieBrakow(const QString& ANrSkRoot, const QString& ANrSkExt, const QString& ABraki);
    bool RezygnacjaZRealizacji(const QString& ANrSkRoot, const QString& ANrSkExt, const QString& APrzyczyna);
    // The payer type and code are not sent: how they map to the payer identifier is not settled.
    bool ZakonczenieRealizacji(const QString& ANrSkRoot, const QString& ANrSkExt, const QString& AOpis,
                               const QString& APlatnikTyp, const QString& APlatnikKod);

    // The status value as shown.
    static QString OpisStatusuSkierowania(const QString& AStatus);
    // "lek. " or "piel./poł. " by the author identifier's root, then its extension.
    static QString OpisAutoraKomentarza(const QString& ARoot, const QString& AExtension);
    // The person's symbol, the extension of his identifier as a comment's author; empty when
    // there is no such person.
    static QString SymbolOsoby(int AOsoba);

    // The last-call state, cleared at the start of each operation. Bledy holds the answer's error
    // with the rule findings, Ostrzezenia the findings of an answer without error.
    bool Blad = false;
    QString OstatniBlad;
    bool Ostrzezenie = false;
    QStringList Bledy;
    QStringList Ostrzezenia;
    QString Response;

    // The referral as last read: comments formatted for display, status, key and access code.
    QString Komentarze;
    QString Status;
    QString Klucz;
    QString KodDostepu;
    // The comment of the last realisation message and the reimbursed flag of the last acceptance.
    QString Komentarz;
    bool Refundacja = false;
    // The provider's P1 identifier and the referral number of the last document built.
    QString IdentyfikatorP1;
    QString NumerSkierowania;
    // The document of the last download for realisation (emptied at each download) and the
    // referral document last built or received.
    QByteArray DokumentSkierowania;
    XmlDocument Skierowanie;
    XmlDocument Anulowanie;

    const TP1_Firma* P1_firma() const { return m_nadawca.Firma.get(); }
    const TP1_zaklad* P1_zaklad() const { return m_nadawca.Zaklad.get(); }
    const TP1_LekarzPiel* P1_LekarzPiel() const { return m_nadawca.Lekarz.get(); }
    const TP1_Zlecenie* P1_Zlecenie() const { return m_zlecenie.get(); }
    // The call protocol of the module (its context and last answer).
    TP1Wywolanie& Wywolanie() const { return *m_wywolanie; }

private:
    enum class Rodzaj { Specjalistyka, Badanie, Zabieg, Szpital };

    void PobierzDaneP1(bool ABezPacjenta, bool ADowolnyPrac);
    void ZwolnijDaneP1();
    // A new order data object of the current order and the parties with the patient, for a
    // document to be built; the patient is freed by the caller when the document is done.
    void NoweDaneDokumentu();
    QString Utworz(Rodzaj ARodzaj);
    QByteArray Podpisz(const QByteArray& ADokument, bool AAnulowanie);
    void WyczyscStan();
    // Calls the operation with the body data; true when the answer reports success.
    bool Wywolaj(const QString& AOperacja, const ObslugaSkierowania::Dane& ADane);
    void PrzepiszStan();
    // The state cleared and the parties loaded for a reading of the module's own referral, whose
    // number comes from the current order.
    ObslugaSkierowania::Dane NumerWlasnegoSkierowania(bool ASprawdzTelefon);
    void CzytajKomentarze(const XmlNode& ARekord);
    // Realising messages share their steps.
    bool Komunikat(const QString& AOperacja, const QString& ANrSkRoot, const QString& ANrSkExt,
                   const QString& AKomentarz);

    std::unique_ptr<TP1Wywolanie> m_wywolanie;
    TP1Nadawca m_nadawca;
    std::unique_ptr<TP1_Pacjent> m_pacjent;
    std::unique_ptr<TP1_Zlecenie> m_zlecenie;
    QString m_anulowaneRoot;
    QString m_anulowaneExt;
};
