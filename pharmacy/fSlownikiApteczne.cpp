#include "pharmacy/fSlownikiApteczne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "pharmacy/dZmienneSystemu.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QStringList kSekcje = {QStringLiteral("JednostkiMiaryLekow"), QStringLiteral("Opakowania"),
                             QStringLiteral("GrupyLeku")};
const char* const kZakladki[] = {"Jednostki miary", "Opakowania", "Rodzaje leków"};

} // namespace

const QStringList& TfrmSlownikiApteczne::Sekcje() {
    return kSekcje;
}

TfrmSlownikiApteczne::TfrmSlownikiApteczne(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Słowniki apteczne"));
    FdmZmienneSystemu = std::make_unique<TdmZmienneSystemu>();
    auto* layout = new QVBoxLayout(this);
    Strony = new QTabWidget(this);
    Strony->setObjectName(QStringLiteral("Strony"));
    layout->addWidget(Strony, 1);
    for (int i = 0; i < 3; ++i) {
        auto* d = new TKvnMemoFileDataSet(this);
        d->setObjectName(kSekcje.at(i));
        d->AddField(QStringLiteral("Ident"), KvnFieldType::String, 3, KvnFieldKind::Data);
        d->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 30, KvnFieldKind::Data);
        d->SetDelimiterChar(u'=');
        d->SetKeyField(QStringLiteral("Ident"));
        d->SetSectionName(kSekcje.at(i));
        d->BeforePost = [](KvnDataSet& w) {
            if (w.FieldByName(QStringLiteral("Ident")).AsString().trimmed().isEmpty() ||
                w.FieldByName(QStringLiteral("Nazwa")).AsString().trimmed().isEmpty())
                throw EKvnError(QStringLiteral("Brak identyfikatora/nazwy"));
        };
        d->BeforeDelete = [](KvnDataSet&) {
            if (!Question(QStringLiteral("Czy usunąć pozycję słownika\n\r(może to spowodować nieczytelność "
                                         "niektórych danych)")))
                throw EKvnAbort();
        };
        FSlowniki[i] = d;
        auto* zrodlo = new KvnDataSource(this);
        zrodlo->SetDataSet(d);
        auto* siatka = new TKvnDBGrid(Strony);
        siatka->setObjectName(QStringLiteral("Siatka") + kSekcje.at(i));
        siatka->SetDataSource(zrodlo);
        siatka->AddColumn(QStringLiteral("Ident"), QStringLiteral("Identyfikator"));
        siatka->AddColumn(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
        FSiatki[i] = siatka;
        Strony->addTab(siatka, QString::fromUtf8(kZakladki[i]));
    }
    Strony->setCurrentIndex(0);

    auto* przyciski = new QHBoxLayout();
    layout->addLayout(przyciski);
    przyciski->addStretch(1);
    TKvnRegisterActions::Operations komendy{
        .BeforeSave =
            [this] {
                btnZapisz->setFocus();
                ZatwierdzWiersze();
            },
        .Save = [this] { FdmZmienneSystemu->Systemu_daneZapiszWykazy(kSekcje); },
        .Cancel =
            [this] {
                btnAnuluj->setFocus();
                for (TKvnMemoFileDataSet* d : FSlowniki)
                    if (Edytowany(*d))
                        d->Cancel();
                TKvnClientDataSet& s = *FdmZmienneSystemu->Systemu_dane();
                FdmZmienneSystemu->Systemu_daneAnuluj();
                s.CancelUpdates();
                FdmZmienneSystemu->Systemu_daneOtworz();
            },
        .CancelEndsModal = [] { return false; },
    };
    FKomendy = std::make_unique<TKvnRegisterActions>(
        *this, std::move(komendy),
        TKvnRegisterActions::Options{.Commands = {{{.Built = false},
                                                   {.Built = false},
                                                   {.States = "[FORM]\nEDIT\n"},
                                                   {},
                                                   {.Built = false},
                                                   {.Built = false}}}});
    actZapisz = FKomendy->Save;
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actZapisz->setProperty("category", QStringLiteral("Słowniki"));
    actAnuluj = FKomendy->Cancel;
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actAnuluj->setProperty("category", QStringLiteral("Słowniki"));
    btnZapisz = new TKvnBitBtn(QStringLiteral("&Zapisz"), this);
    btnZapisz->SetKvnAction(actZapisz);
    btnAnuluj = new TKvnBitBtn(QStringLiteral("&Anuluj"), this);
    btnAnuluj->SetKvnAction(actAnuluj);
    przyciski->addWidget(btnZapisz);
    przyciski->addWidget(btnAnuluj);
    ActionList()->OnKvnTestForm = [this] { KvnTestForm(); };
}

TfrmSlownikiApteczne::~TfrmSlownikiApteczne() {
    for (TKvnMemoFileDataSet* d : FSlowniki)
        d->SetDataSource(nullptr);
}

void TfrmSlownikiApteczne::Install() {
    if (!Installed()) {
        FdmZmienneSystemu->Systemu_daneOtworz();
        for (TKvnMemoFileDataSet* d : FSlowniki) {
            d->SetDataSource(FdmZmienneSystemu->srcSystemu_dane());
            d->SetDataField(QStringLiteral("WYKAZYDANYCH"));
        }
    }
    TkvnForm::Install();
}

void TfrmSlownikiApteczne::ZatwierdzWiersze() {
    for (TKvnMemoFileDataSet* d : FSlowniki)
        if (Edytowany(*d))
            d->Post();
}

void TfrmSlownikiApteczne::KvnTestForm() {
    const KvnDataSet& s = *FdmZmienneSystemu->Systemu_dane();
    bool edycja = s.Active() && (Edytowany(s) || s.ChangeCount() > 0);
    for (const TKvnMemoFileDataSet* d : FSlowniki)
        edycja = edycja || Edytowany(*d);
    SetFormState(QStringLiteral("EDIT"), edycja);
}

void TfrmSlownikiApteczne::CloseTest() {
    TkvnForm::CloseTest();
    KvnTestForm();
    if (GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Dane w trakcie edycji"));
}

void OtworzSlownikiApteczne() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QString zasob = QStringLiteral("SYSTEM=1");
    // The docked windows keep what they hold: only the system's name is added, and let go after.
    if (!db.ResourceAssign(db.UserKey(), db.ConnectionId(), zasob, false, true, QStringLiteral("Y"), 0, {}))
        throw EKvnError(QStringLiteral("Słowniki są niedostępne z powodu pracy innych"));
    const auto zwolnij = qScopeGuard([&db, &zasob] {
        db.ResourceRelease(db.UserKey(), db.ConnectionId(), zasob, true, QStringLiteral("G"), 0);
    });
    QPointer<TfrmSlownikiApteczne> okno;
    const auto usun = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Modal = true});
}
