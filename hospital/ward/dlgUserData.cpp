#include "hospital/ward/dlgUserData.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "hospital/ward/DaneLogowania.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "ui/actions/KvnAction.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

struct Usluga {
    const char* sekcja;
    const char* tytul;
};

// Modes 1 to 3.
constexpr Usluga kUslugi[] = {{"EWUS", "Dane logowania do e-WUŚ"},
                              {"KOLCE", "Dane logowania do AP-KOLCE"},
                              {"DILO", "Dane logowania do DILO"}};

} // namespace

TdlgUserData::TdlgUserData(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Dane użytkownika"));
    auto* pola = new QFormLayout;
    m_uzytkownik = new QLineEdit(this);
    m_uzytkownik->setObjectName(QStringLiteral("eUzytkownik"));
    m_haslo = new QLineEdit(this);
    m_haslo->setObjectName(QStringLiteral("eHaslo"));
    m_haslo->setEchoMode(QLineEdit::Password);
    m_powtorzenie = new QLineEdit(this);
    m_powtorzenie->setObjectName(QStringLiteral("ePowtorzenie"));
    m_powtorzenie->setEchoMode(QLineEdit::Password);
    pola->addRow(QStringLiteral("Użytkownik"), m_uzytkownik);
    pola->addRow(QStringLiteral("Hasło"), m_haslo);
    pola->addRow(QStringLiteral("Powtórzenie"), m_powtorzenie);
    DataLayout()->addLayout(pola);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
    for (QLineEdit* e : {m_uzytkownik, m_haslo, m_powtorzenie})
        connect(e, &QLineEdit::textChanged, this, [this] { ActionList()->UpdateFormState(true, true); });
}

QString TdlgUserData::SekcjaUslugi(const QString& AUsluga, int AInstalacjaNFZ) {
    return AInstalacjaNFZ > 0 ? AUsluga + u'.' + QString::number(AInstalacjaNFZ) : AUsluga;
}

TKontekstDanychUzytkownika TKontekstDanychUzytkownika::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1), dynamic_cast<TdmOsoby*>(AParam),
            dynamic_cast<TDaneLogowania*>(AParam)};
}

void TdlgUserData::Install() {
    TdlgDialogs::Install();
    const TKontekstDanychUzytkownika& kontekst = Kontekst<TKontekstDanychUzytkownika>();
    FTryb = kontekst.Tryb;
    m_haslo->clear();
    m_powtorzenie->clear();
    if (FTryb >= 1 && FTryb <= 3) {
        const Usluga& u = kUslugi[FTryb - 1];
        FSekcja = SekcjaUslugi(QString::fromLatin1(u.sekcja), kontekst.InstalacjaNFZ);
        setWindowTitle(QString::fromUtf8(u.tytul));
        TdmOsoby* dm = kontekst.Osoby;
        const TKvnParamList prawa(dm ? dm->Osoby()->FieldByName(QStringLiteral("PRAWA")).AsString()
                                     : QString());
        m_uzytkownik->setText(prawa.ReadAsString(FSekcja, QStringLiteral("USR")));
        m_uzytkownik->setReadOnly(true);
        m_haslo->setFocus();
        return;
    }
    FSekcja.clear();
    const TDaneLogowania* dane = kontekst.Logowanie;
    m_uzytkownik->setText(dane ? dane->PUsr : QString());
    if (dane && !dane->PCaption.isEmpty())
        setWindowTitle(dane->PCaption);
    m_uzytkownik->setReadOnly(!m_uzytkownik->text().isEmpty());
    if (m_uzytkownik->isReadOnly())
        m_haslo->setFocus();
    else
        m_uzytkownik->setFocus();
}

void TdlgUserData::KvnTestForm() {
    SetFormState(QStringLiteral("SADANE"), !m_uzytkownik->text().isEmpty() && !m_haslo->text().isEmpty() &&
                                               !m_powtorzenie->text().isEmpty() &&
                                               m_haslo->text() == m_powtorzenie->text());
}

void TdlgUserData::OkExecute() {
    const QString haslo = m_haslo->text().trimmed();
    if (FSekcja.isEmpty()) {
        if (TDaneLogowania* dane = Kontekst<TKontekstDanychUzytkownika>().Logowanie) {
            dane->PUsr = m_uzytkownik->text().trimmed();
            dane->PHsl = haslo;
        }
        TdlgDialogs::OkExecute();
        return;
    }
    TdmOsoby* dm = Kontekst<TKontekstDanychUzytkownika>().Osoby;
    if (!dm || !dm->Osoby()->Active() || dm->Osoby()->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych użytkownika"));
    QString zapisane;
    try {
        zapisane = KvnSekrety::Zabezpiecz(haslo);
    } catch (const EKvnError&) {
        throw EKvnError(QStringLiteral("Brak klucza do zabezpieczenia haseł"));
    }
    // The rights text is the administrator's column: the server's procedure writes the one line
    // of the caller's own row; the person is read again to show what is stored.
    const int osoba = dm->Osoby()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    WTransakcji(this, [&] { TdmOsoby::ZapiszHasloUslugi(osoba, FSekcja, zapisane); });
    dm->OsobyOtworz(osoba);
    TdlgDialogs::OkExecute();
}

bool EdytujDaneUzytkownika(int AOsoba, int AInstalacjaNFZ) {
    TdmOsoby dm;
    dm.OsobyOtworz(AOsoba);
    QPointer<TdlgUserData> dialog;
    return ExecuteDialog(dialog, TKontekstDanychUzytkownika{1, AInstalacjaNFZ, &dm});
}
