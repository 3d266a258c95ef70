#include "reports/wZArchiwumMed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

QLineEdit* PoleTylkoDoOdczytu(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

bool RodzajJest(const QString& rodzaj, const char* rodzaje) {
    return !rodzaj.isEmpty() && QString::fromLatin1(rodzaje).contains(rodzaj);
}

const QString kPacjentPobyt = QStringLiteral("PACJENT = :pacjent AND POBYT = :pobyt");

} // namespace

TwrkZArchiwumMed::TwrkZArchiwumMed(QWidget* parent) : TkvnWorkForm(parent) {
    setWindowTitle(QStringLiteral("Przywracanie danych medycznych z archiwum"));
    m_archiwum = new TdmArchiwum(this);
    m_qPobyty = m_archiwum->NewQuery();
    m_query = m_archiwum->NewQuery();
    BuildControls();
    AdresArchiwum->setText(m_archiwum->BazaArchiwum());
    actExecute->SetActionStates(QStringLiteral("[FORM]\n!WORKING\nSADANEARCHIWUM\n"));
    actExecute->setText(QStringLiteral("Przywróć dane z archiwum"));
    DodajPrzycisk(actExecute, QStringLiteral("Przywróć dane z archiwum"));
    DodajPrzycisk(actCancel, QStringLiteral("Przerwij"));
}

TwrkZArchiwumMed::~TwrkZArchiwumMed() = default;

void TwrkZArchiwumMed::BuildControls() {
    auto* form = new QFormLayout(pnlMain);
    AdresArchiwum = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Baza archiwum"), AdresArchiwum);
    Dotyczy = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Dotyczy"), Dotyczy);
    RokOd = new TKvnComboBox(pnlMain);
    RokDo = new TKvnComboBox(pnlMain);
    for (TKvnComboBox* rok : {RokOd, RokDo}) {
        rok->SetDictionary(QStringLiteral("Lata"));
        actCtrlEnabled->RegisterControl(rok);
    }
    form->addRow(QStringLiteral("Za okres od roku"), RokOd);
    form->addRow(QStringLiteral("do roku"), RokDo);
    auto* liczniki = new QWidget(pnlMain);
    auto* licznikiLayout = new QHBoxLayout(liczniki);
    licznikiLayout->setContentsMargins(0, 0, 0, 0);
    OPobyty = PoleTylkoDoOdczytu(liczniki);
    PPobyty = PoleTylkoDoOdczytu(liczniki);
    EPominieto = PoleTylkoDoOdczytu(liczniki);
    EPominieto->setObjectName(QStringLiteral("Pominieto"));
    licznikiLayout->addWidget(new QLabel(QStringLiteral("ODCZYTANO"), liczniki));
    licznikiLayout->addWidget(OPobyty);
    licznikiLayout->addWidget(new QLabel(QStringLiteral("PRZYWRÓCONO"), liczniki));
    licznikiLayout->addWidget(PPobyty);
    licznikiLayout->addWidget(new QLabel(QStringLiteral("POMINIĘTO"), liczniki));
    licznikiLayout->addWidget(EPominieto);
    form->addRow(liczniki);
    UsunZArchiwum = new QCheckBox(QStringLiteral("Usuń z archiwum"), pnlMain);
    actCtrlEnabled->RegisterControl(UsunZArchiwum);
    form->addRow(UsunZArchiwum);
    LOpisBledu = new QLabel(pnlMain);
    LOpisBledu->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(LOpisBledu);
}

int TwrkZArchiwumMed::BiezacyRok() {
    return KvnClock::Instance().Now().date().year();
}

void TwrkZArchiwumMed::Install() {
    if (!Installed()) {
        const TKvnProgram* program = TKvnProgram::Current();
        const int rok = qMax(program ? program->StartedYear : 0, BiezacyRok() - 2);
        RokOd->SetIValue(rok);
        RokDo->SetIValue(rok);
        m_saDaneArchiwum = true;
        LOpisBledu->clear();
        m_pacjentRunu = ArgsAsInteger(0);
        if (m_pacjentRunu <= 0) {
            Dotyczy->setText(QStringLiteral("Całość instalacji"));
        } else {
            Dotyczy->setText(ArgsAsString(1));
            if (!m_archiwum->ArchiwumConnected() && !m_archiwum->OtwarcieArchiwum()) {
                m_saDaneArchiwum = false;
                LOpisBledu->setText(QStringLiteral("Brak dostępu do archiwum"));
            }
            if (m_archiwum->ArchiwumConnected()) {
                m_saDaneArchiwum = TdmDataBase::GlobalRequired().IsRecord(
                    *m_query, {QStringLiteral("SELECT FIRST 1 KLUCZ FROM POBYTY WHERE PACJENT = :pacjent")},
                    {m_pacjentRunu});
                if (!m_saDaneArchiwum)
                    LOpisBledu->setText(QStringLiteral("Brak danych archiwalnych dla pacjenta"));
            }
        }
        m_usunDostepne = m_pacjentRunu > 0 && program && program->UserId.toUpper() == QLatin1String("SYSDBA");
        UsunZArchiwum->setVisible(m_usunDostepne);
        SetFormState(QStringLiteral("SADANEARCHIWUM"), m_saDaneArchiwum);
    }
    TkvnWorkForm::Install();
}

bool TwrkZArchiwumMed::UsuwacZArchiwum() const {
    return m_usunDostepne && UsunZArchiwum->isChecked();
}

void TwrkZArchiwumMed::ZerujLiczniki() {
    m_odczytano = 0;
    m_przywrocono = 0;
    m_pominieto = 0;
}

void TwrkZArchiwumMed::PokazLiczniki() {
    OPobyty->setText(QString::number(m_odczytano));
    PPobyty->setText(QString::number(m_przywrocono));
    EPominieto->setText(QString::number(m_pominieto));
    QCoreApplication::processEvents();
}

void TwrkZArchiwumMed::BeforeWork() {
    TkvnWorkForm::BeforeWork();
    if (RokDo->IValue() < RokOd->IValue())
        throw EKvnError(QStringLiteral("Błędny okres"));
    const int ostatniRok = BiezacyRok() - 2;
    if (RokDo->IValue() > ostatniRok)
        throw EKvnError(
            QStringLiteral("W archiwum są tylko dane z roku %1 i lat wcześniejszych").arg(ostatniRok));
    if (!m_archiwum->ArchiwumConnected() && !m_archiwum->OtwarcieArchiwum())
        throw EKvnError(QStringLiteral("Brak dostępu do danych archiwalnych"));
    m_start = KvnClock::Instance().Now();
    ZerujLiczniki();
    PokazLiczniki();
}

void TwrkZArchiwumMed::DoExecute() {
    TkvnWorkForm::DoExecute();
    m_od = QDate(RokOd->IValue(), 1, 1);
    m_do = QDate(RokDo->IValue(), 12, 31);
    DoUwag(QStringLiteral("Otwieranie danych ... "));
    QStringList sql{QStringLiteral("SELECT * FROM POBYTY"),
                    QStringLiteral("WHERE ZGL_DATA >= :od AND ZGL_DATA < :do")};
    QVariantList params{QDateTime(m_od, QTime(0, 0)), QDateTime(m_do.addDays(1), QTime(0, 0))};
    if (m_pacjentRunu > 0) {
        sql << QStringLiteral("AND PACJENT = :pacjent");
        params << m_pacjentRunu;
    }
    sql << QStringLiteral("ORDER BY ZGL_DATA");
    TdmDataBase::GlobalRequired().QuickExecSQL(*m_qPobyty, sql, params);
    bool pierwszy = true;
    for (; !m_qPobyty->Eof(); m_qPobyty->Next()) {
        if (Cancel())
            throw EKvnAbort();
        if (pierwszy)
            DoUwag(QStringLiteral("Przywracanie z archiwum ... "));
        pierwszy = false;
        ++m_odczytano;
        m_pacjent = m_qPobyty->FieldByName(QStringLiteral("PACJENT")).AsInteger();
        m_pobyt = m_qPobyty->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        m_rodzaj = m_qPobyty->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed().toUpper();
        m_doUsuniecia = false;
        PrzywrocJedenPobyt();
        PokazLiczniki();
    }
}

void TwrkZArchiwumMed::DoDBExecute() {
    TkvnWorkForm::DoDBExecute();
    TKvnClientDataSet& pobyty = m_archiwum->Pobyty();
    pobyty.QuickExecSQL({QStringLiteral("SELECT * FROM POBYTY WHERE KLUCZ = :klucz")}, {m_pobyt});
    if (!pobyty.IsEmpty()) {
        ++m_pominieto;
        return;
    }
    PrzywrocPobyt();
    m_doUsuniecia = UsuwacZArchiwum();
    ++m_przywrocono;
}

QString TwrkZArchiwumMed::Kopiuj(TArchiwumTabela tabela, const QString& warunek, const QVariantList& params,
                                 const QString& poleIN, const QString& kluczPusty) {
    const QString nazwa = TdmArchiwum::NazwaTabeli(tabela);
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *m_query, {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(nazwa, warunek)}, params);
    if (m_query->IsEmpty())
        return {};
    // The rows are new to the main database, so the same condition opens the table empty; a
    // table chosen by a list of parent keys opens on its key 0, which no row has.
    TKvnClientDataSet& glowny = m_archiwum->Glowny(tabela);
    if (kluczPusty.isEmpty())
        glowny.QuickExecSQL({QStringLiteral("SELECT * FROM %1 WHERE %2").arg(nazwa, warunek)}, params);
    else
        glowny.QuickExecSQL({QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(nazwa, kluczPusty)});
    return TdmArchiwum::PrzepiszDane(*m_query, glowny, true, poleIN);
}

void TwrkZArchiwumMed::PrzywrocPobyt() {
    using T = TArchiwumTabela;
    const QVariantList pacjentPobyt{m_pacjent, m_pobyt};
    const QVariantList pobyt{m_pobyt};
    const QVariantList pacjent{m_pacjent};
    const auto wLiscie = [](const char* pole, const QString& lista) {
        return QStringLiteral("%1 IN %2").arg(QLatin1String(pole), lista);
    };

    // 1. The stay itself, saved at once.
    TKvnClientDataSet& pobyty = m_archiwum->Pobyty();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *m_query, {QStringLiteral("SELECT * FROM POBYTY WHERE KLUCZ = :klucz")}, pobyt);
    TdmArchiwum::PrzepiszRekord(*m_query, pobyty, true, false);
    if (UsuwacZArchiwum()) {
        pobyty.Edit();
        pobyty.FieldByName(QStringLiteral("W_ARCHIWUM_OD")).SetValue(QVariant());
        pobyty.Post();
        TdmArchiwum::Zapisz(pobyty);
    }
    // 2. Laboratory movements and what hangs on their orders.
    const QString zleceniaLab =
        Kopiuj(T::RuchLaboratorium, kPacjentPobyt, pacjentPobyt, QStringLiteral("ZLECENIE"));
    if (!zleceniaLab.isEmpty())
        for (T tabela : {T::ProbkiLabor, T::ZleceniaPracLab, T::PomiaryLabor})
            Kopiuj(tabela, QStringLiteral("PACJENT = :pacjent AND ") + wLiscie("ZLECENIE", zleceniaLab),
                   pacjent, {}, QStringLiteral("KLUCZ"));
    // 3. The hospital movement group.
    if (RodzajJest(m_rodzaj, "SIOD")) {
        TdmDataBase::GlobalRequired().QuickExecSQL(
            *m_query, {QStringLiteral("SELECT * FROM DANERUCHUSZPITALNEGO WHERE ") + kPacjentPobyt},
            pacjentPobyt);
        if (!m_query->IsEmpty()) {
            const int dane = m_query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            TKvnClientDataSet& glowny = m_archiwum->Glowny(T::DaneRuchuSzpit);
            glowny.QuickExecSQL({QStringLiteral("SELECT * FROM DANERUCHUSZPITALNEGO WHERE ") + kPacjentPobyt},
                                pacjentPobyt);
            TdmArchiwum::PrzepiszRekord(*m_query, glowny, true, false);
            Kopiuj(T::NumeryRuchuSzpit, QStringLiteral("KLUCZDANYCH = :dane"), {dane});
            Kopiuj(T::RuchOddzialowy, kPacjentPobyt, pacjentPobyt);
            Kopiuj(T::PozZlecLekow, QStringLiteral("POBYT = :pobyt"), pobyt);
            Kopiuj(T::PrzepustkiOddzialu, QStringLiteral("POBYT = :pobyt"), pobyt);
        }
    }
    // 4. Clinic movements.
    if (RodzajJest(m_rodzaj, "AIODS"))
        Kopiuj(T::RuchPrzychodni, kPacjentPobyt, pacjentPobyt);
    if (RodzajJest(m_rodzaj, "ISODA")) {
        // 5. XML documents with their positions.
        const QString xml = Kopiuj(T::HistoriaXML, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
        if (!xml.isEmpty())
            Kopiuj(T::PozHistoriiXML, wLiscie("HISTORIAXML", xml), {}, {}, QStringLiteral("HISTORIAXML"));
        // 6. Services with their settlements.
        const QString swiadczenia =
            Kopiuj(T::SwiadczeniaPacjenta, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
        if (!swiadczenia.isEmpty())
            Kopiuj(T::RozliczeniaSwiadczen, wLiscie("SWIADCZENIE_PACJENTA", swiadczenia), {}, {},
                   QStringLiteral("KLUCZ"));
    }
    // 7, 8. Medical-record entries and outside procedures.
    Kopiuj(T::Historia, kPacjentPobyt, pacjentPobyt);
    Kopiuj(T::ObceProcedury, kPacjentPobyt, pacjentPobyt);
    // 9. Stock lines go back to the stay.
    if (RodzajJest(m_rodzaj, "ISODA"))
        PrzywrocPozycjeObrotu();
    // 10. Orders with their procedures and equipment bookings.
    const QString zlecenia = Kopiuj(T::Zlecenia, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
    if (!zlecenia.isEmpty()) {
        Kopiuj(T::ProceduryZlecenia, wLiscie("ZLECENIE", zlecenia), {}, {}, QStringLiteral("KLUCZ"));
        Kopiuj(T::RezerwacjaAparatury, wLiscie("ZLECENIE", zlecenia), {}, {}, QStringLiteral("KLUCZ"));
    }
    // 11. Sick-leave certificates with their payers, dispatches and documents.
    const QString zwolnienia = Kopiuj(T::Zwolnienia, kPacjentPobyt, pacjentPobyt, QStringLiteral("NUMER"));
    if (!zwolnienia.isEmpty())
        for (T tabela : {T::PlatnicyZwolnienia, T::WysylkaZwolnienia, T::DokZwolnienia})
            Kopiuj(tabela, wLiscie("NUMER", zwolnienia), {}, {}, QStringLiteral("KLUCZ"));
    // 12. Prescriptions.
    const QString recepty = Kopiuj(T::NaglowekRecepty, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
    if (!recepty.isEmpty())
        Kopiuj(T::Recepta, wLiscie("RECEPTA", recepty), {}, {}, QStringLiteral("KLUCZ"));
    // 13. Entitlements.
    Kopiuj(T::Uprawnienia, QStringLiteral("POBYT = :pobyt"), pobyt);
}

void TwrkZArchiwumMed::PrzywrocPozycjeObrotu() {
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *m_query, {QStringLiteral("SELECT KLUCZ, POBYT, HISTORIA FROM POZYCJAOBROTU WHERE ") + kPacjentPobyt},
        {m_pacjent, m_pobyt});
    TKvnClientDataSet& pozycje = m_archiwum->PozycjaObrotu();
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const int klucz = m_query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        pozycje.QuickExecSQL({QStringLiteral("SELECT * FROM POZYCJAOBROTU WHERE KLUCZ = :klucz")}, {klucz});
        // The stock document may have lost the line since: the stay is restored without it.
        if (pozycje.IsEmpty()) {
            DoUwag(QStringLiteral(
                       "Pobyt %1: brak w bazie pozycji obrotu %2, nie przywrócono jej powiązania z pobytem")
                       .arg(m_pobyt)
                       .arg(klucz));
            continue;
        }
        pozycje.Edit();
        pozycje.FieldByName(QStringLiteral("POBYT"))
            .SetValue(m_query->FieldByName(QStringLiteral("POBYT")).Value());
        pozycje.FieldByName(QStringLiteral("HISTORIA"))
            .SetValue(m_query->FieldByName(QStringLiteral("HISTORIA")).Value());
        pozycje.Post();
        TdmArchiwum::Zapisz(pozycje);
    }
}

void TwrkZArchiwumMed::PrzywrocJedenPobyt() {
    // The stay's archive reads and, after its main commit, its deletion share one archive
    // transaction: only a stay whose restore has committed may leave the archive.
    m_archiwum->StartTransaction();
    auto rollback = qScopeGuard([this] {
        try {
            m_archiwum->RollbackTransaction();
        } catch (const std::exception&) {
            // The error that ended the stay is the one to report.
        }
    });
    RunDBExecute();
    if (m_doUsuniecia) {
        rollback.dismiss();
        UsunPobytZArchiwum();
        return;
    }
    rollback.dismiss();
    m_archiwum->CommitTransaction();
}

void TwrkZArchiwumMed::UsunPobytZArchiwum() {
    try {
        m_archiwum->UsunPobyt(m_pacjent, m_pobyt, *m_qPobyty, *m_query, false);
        m_archiwum->CommitTransaction();
    } catch (const std::exception& error) {
        try {
            m_archiwum->RollbackTransaction();
        } catch (const std::exception&) {
            // Nothing of the deletion stays either way.
        }
        const QString powod = QString::fromUtf8(error.what());
        m_archiwum->PrzywrocDateArchiwum(m_pobyt,
                                         m_qPobyty->FieldByName(QStringLiteral("W_ARCHIWUM_OD")).Value());
        const QString tekst = QStringLiteral("Pobyt %1 przywrócono, ale nie usunięto go z archiwum: %2. "
                                             "Pobyt zachował datę archiwizacji; przerwano pracę.")
                                  .arg(m_pobyt)
                                  .arg(powod);
        DoUwag(tekst);
        throw EKvnError(tekst);
    }
}

void TwrkZArchiwumMed::AfterWork() {
    const qint64 sekundy = m_start.isValid() ? m_start.secsTo(KvnClock::Instance().Now()) : 0;
    DoUwag(QStringLiteral("Czas pracy : ") + DurationText(sekundy));
}
