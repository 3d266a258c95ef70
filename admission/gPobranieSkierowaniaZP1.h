#pragma once

#include "p1/P1PodgladDokumentu.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TKvnAction;
class TP1_Firma;
class TP1_LekarzPiel;
class TP1_Pacjent;
class TP1_Zlecenie;
class TP1_zaklad;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TdmE_skierowania;
class TdmFirmy;
class TdmOsoby;
class TdmPacjenci;
class TdmZlecenia;
class TobjDaneWizyty;

// "Pobranie skierowania z P1": an e-referral issued elsewhere, downloaded by its key or access
// code, shown with its patient, guardian, referring doctor and provider matched in the registers,
// then accepted for realisation or refused. The decision is recorded locally before P1 is told:
// a stay and an unconfirmed order of type 'T' come first, P1's answer confirms or removes them,
// and a confirmation that could not be written is written again without asking P1 twice.
class TDlgPobranieSkierowaniaZP1 : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TDlgPobranieSkierowaniaZP1(QWidget* parent = nullptr);
    ~TDlgPobranieSkierowaniaZP1() override;

    void Install() override;
    void KvnTestForm();

    void Pobierz();
    void PokazSkierowanie();
    void Wyczysc();
    void PacjentBiezacy();
    void SzukajPacjentaWRejestrze();
    void WyczyscPacjenta();
    void SzukajOpiekunaWRejestrze();
    void UtworzOpiekuna();
    void PrzypiszOpiekuna();
    void SzukajLekarzaWRejestrze();
    void SzukajFirmyWRejestrze();
    void KartaLekarza();
    void KartaFirmy();
    void UtworzPacjenta();
    // The patient card over the dialog's patient module; the matching is done again after it.
    void KartaPacjenta();
    void UtworzLekarza();
    void UtworzFirme();
    void Odmowa();
    void Przyjecie();

    // The code sent for a download: the access code, else PIN and PESEL joined.
    QString KodDoWyslania() const;

    TdmE_skierowania* dmE_skierowania() const { return m_p1.get(); }
    TdmPacjenci* dmPacjenci() const { return m_pacjenci.get(); }
    TdmPacjenci* dmOpiekunowie() const { return m_opiekunowie.get(); }
    TdmOsoby* dmOsoby() const { return m_osoby.get(); }
    TdmFirmy* dmFirmy() const { return m_firmy.get(); }
    // The units of outside firms (ZAKLADY_FIRM) of the firm the referral names.
    TKvnClientDataSet* JednostkiFirm() const { return m_jednostkiFirm; }
    bool FOdczytano = false;
    int FPacjent = -1;
    int FOpiekun = -1;
    int FLekarz = -1;
    int FFirma = -1;
    int FZaklad = -1;
    // The rows of a decision written before P1 was told (0: none).
    int FPobytZamiaru = 0;
    int FZlecenieZamiaru = 0;
    // P1 confirmed this decision ("T" acceptance, "N" refusal) and the local record waits.
    QString FPotwierdzoneP1;

    QLineEdit* KluczDostepu = nullptr;
    QLineEdit* KodDostepu = nullptr;
    QLineEdit* PIN = nullptr;
    QLineEdit* Pesel = nullptr;
    QCheckBox* cbWPrzegladarce = nullptr;
    QPlainTextEdit* Komentarz = nullptr;
    QCheckBox* cbRefundowane = nullptr;
    QComboBox* DlaJednostki = nullptr;
    QTabWidget* Strony = nullptr;
    QPlainTextEdit* WczesniejszeKomentarze = nullptr;
    // The referral's data as shown, by name.
    QMap<QString, QLineEdit*> Pola;

    TKvnAction* actPobierzSkierowanie = nullptr;
    TKvnAction* actPokazSkierowanie = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actPacZWizyty = nullptr;
    TKvnAction* actPacNowy = nullptr;
    TKvnAction* actPacSzukaj = nullptr;
    TKvnAction* actPacWyczysc = nullptr;
    TKvnAction* actPacPokaz = nullptr;
    TKvnAction* actOpSzukaj = nullptr;
    TKvnAction* actOpUtworz = nullptr;
    TKvnAction* actOpPodlacz = nullptr;
    TKvnAction* actLekSzukaj = nullptr;
    TKvnAction* actFrmSzukaj = nullptr;
    TKvnAction* actLekPokaz = nullptr;
    TKvnAction* actFrmPokaz = nullptr;
    TKvnAction* actLekUtworz = nullptr;
    TKvnAction* actFrmUtworz = nullptr;
    TKvnAction* actOdmowa = nullptr;
    TKvnAction* actPrzyjecie = nullptr;

private:
    void Buduj();
    QLineEdit* Pole(QWidget* AStrona, const QString& ANazwa, const QString& ACaption);
    void UstawPole(const QString& ANazwa, const QString& AWartosc);
    QString Wartosc(const QString& ANazwa) const;
    void WyczyscDane();
    void ZwolnijObiektyP1();
    void PokazDane();
    void SprawdzPacjenta(bool AZLekarzemIFirma);
    // The comment's trimmed lines joined by single blanks.
    QString TekstKomentarza() const;
    void Decyzja(bool APrzyjecie);
    // Steps 1 to 6 of the order: the stay and the unconfirmed order, in a transaction of their
    // own; reused when an earlier decision got no answer.
    void ZapiszZamiar(bool APrzyjecie);
    void UsunZamiar();
    // P1's answer recorded: status, refusal date and the history row, in a transaction of their own.
    void Potwierdz(bool APrzyjecie);
    void SzukajPacjenta();
    void PokazPacjenta();
    void SzukajLekarza();
    void PokazLekarza();
    void SzukajFirmy();
    void PokazFirme();
    // The registered patient chosen for the referral's patient or guardian must agree with the
    // identification the referral gives.
    void SprawdzZgodnosc(int APacjent, const QString& ATyp, const QString& AIdent) const;
    int WybierzPacjenta(const QString& ANazwisko, const QString& AImie);
    // The register's patient chosen for the referral's patient, or its guardian.
    void SzukajWRejestrze(bool AOpiekun);
    // The patient's insuring person is the guardian (in the caller's transaction).
    void Przypisz(int AOpiekun);
    // A new row of the patients' register in the module, for the referral's patient or guardian.
    int NowyWRejestrze(TdmPacjenci& AModul, bool AOpiekun);
    // The referral's unit among the firm's units, appended unless one with its code VII exists
    // (in the caller's transaction).
    void DopiszJednostkeFirmy(int AFirma);
    // The firm of the key (0: a new one) filled and saved with the referral's unit, in the
    // caller's transaction or one of its own; its key. A failure leaves the firms module empty.
    int ZapiszFirme(int AKlucz, const std::function<void(KvnDataSet&)>& AWypelnij);

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmE_skierowania> m_p1;
    std::unique_ptr<TdmZlecenia> m_zlecenia;
    std::unique_ptr<TdmPacjenci> m_pacjenci;
    std::unique_ptr<TdmPacjenci> m_opiekunowie;
    std::unique_ptr<TdmOsoby> m_osoby;
    std::unique_ptr<TdmFirmy> m_firmy;
    TKvnDataSetProvider* m_providerJednostek = nullptr;
    TKvnClientDataSet* m_jednostkiFirm = nullptr;
    std::unique_ptr<TP1_Pacjent> FP1_Pacjent;
    std::unique_ptr<TP1_Firma> FP1_Firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;
    std::unique_ptr<TP1_Zlecenie> FP1_Zlecenie;
    QString m_klucz;
    QString m_ostrzezenia;
    TP1PodgladDokumentu m_podglad;
};
