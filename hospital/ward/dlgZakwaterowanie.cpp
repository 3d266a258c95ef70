#include "hospital/ward/dlgZakwaterowanie.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QScopeGuard>

QDate ZakwaterowaniePoczatekSwiadczenia;
QDate ZakwaterowanieKoniecSwiadczenia;
QString ZakwaterowanieSprawnosc;

namespace {

const QStringList kMiejsca = {QStringLiteral("1=pomieszczenia podmiotu leczniczego"),
                              QStringLiteral("2=miejsce świadczenia usług hotelarskich")};

const QStringList kSprawnosc = {
    QStringLiteral("0=normalna sprawność, zdolność wykonywania wszystkich czynności bez ograniczenia "),
    QStringLiteral("1=objawy choroby, chory chodzący, zdolny tylko do lekkiej pracy, "),
    QStringLiteral(
        "2=chory zdolny do czynności osobistych, ale niezdolny do pracy; w łóżku mniej niż pół dnia "),
    QStringLiteral(
        "3=chory zdolny do czynności osobistych w stopniu ograniczonym; w łóżku więcej niż pół dnia "),
    QStringLiteral("4=chory unieruchomiony w łóżku; wymaga stałej opieki")};

} // namespace

TdlgZakwaterowanie::TdlgZakwaterowanie(QWidget* parent)
    : TdlgDialogs(parent), m_tabela(std::make_unique<KvnDataSet>()) {
    setWindowTitle(QStringLiteral("Dane zakwaterowania w chemio i radioterapii "));
    KvnDataSet& t = *m_tabela;
    t.AddField(QStringLiteral("KodMiejsca"), KvnFieldType::String, 1);
    t.AddField(QStringLiteral("DataOd"), KvnFieldType::Date);
    t.AddField(QStringLiteral("DataDo"), KvnFieldType::Date);
    t.AddField(QStringLiteral("OpisMiejsca"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    t.OnCalcFields = [](KvnDataSet& ds) {
        const QString kod = ds.FieldByName(QStringLiteral("KodMiejsca")).AsString();
        ds.FieldByName(QStringLiteral("OpisMiejsca"))
            .SetAsString(kod == u"1"   ? QStringLiteral("pomieszczenia podmiotu leczniczego")
                         : kod == u"2" ? QStringLiteral("miejsce świadczenia usług hotelarskich")
                                       : QStringLiteral(" "));
    };
    t.OnNewRecord = [](KvnDataSet& ds) {
        ds.FieldByName(QStringLiteral("DataOd"))
            .SetAsDateTime(ZakwaterowaniePoczatekSwiadczenia.startOfDay());
        ds.FieldByName(QStringLiteral("DataDo")).SetAsDateTime(ZakwaterowanieKoniecSwiadczenia.startOfDay());
    };
    t.BeforePost = [this](KvnDataSet& ds) {
        if (!FBezKontroli)
            Sprawdz(ds);
    };

    m_src = new KvnDataSource(this);
    m_src->SetDataSet(m_tabela.get());
    m_siatka = new TKvnDBGrid(this);
    m_siatka->setObjectName(QStringLiteral("grdZakwaterowania"));
    m_siatka->SetDataSource(m_src);
    m_siatka->AddColumn(QStringLiteral("OpisMiejsca"), QStringLiteral("Opis miejsca"));
    m_siatka->AddColumn(QStringLiteral("DataOd"), QStringLiteral("Data od"));
    m_siatka->AddColumn(QStringLiteral("DataDo"), QStringLiteral("Data do"));
    m_siatka->SetReadOnly(true);
    DataLayout()->addWidget(m_siatka, 1);
    auto* nawigator = new TKvnDBNavigator(this);
    nawigator->SetDataSource(m_src);
    DataLayout()->addWidget(nawigator);
    auto* pola = new QFormLayout;
    auto* kod = new TKvnDBComboBox(this);
    kod->setObjectName(QStringLiteral("cbKodMiejsca"));
    kod->SetLocalDictionary(kMiejsca);
    kod->SetDataSource(m_src);
    kod->SetDataField(QStringLiteral("KodMiejsca"));
    pola->addRow(QStringLiteral("Kod miejsca"), kod);
    for (const char* pole : {"DataOd", "DataDo"}) {
        auto* data = new TKvnDBDate(this);
        data->setObjectName(QStringLiteral("e") + QLatin1String(pole));
        data->SetDataSource(m_src);
        data->SetDataField(QLatin1String(pole));
        pola->addRow(QStringLiteral("Data od"), data);
    }
    m_sprawnosc = new TKvnComboBox(this);
    m_sprawnosc->setObjectName(QStringLiteral("cbSprawnosc"));
    m_sprawnosc->SetLocalDictionary(kSprawnosc);
    pola->addRow(QStringLiteral("Skala oceny sprawności według ZUBRODA-ECOG-WHO"), m_sprawnosc);
    DataLayout()->addLayout(pola);
}

TdlgZakwaterowanie::~TdlgZakwaterowanie() {
    m_src->SetDataSet(nullptr);
}

void TdlgZakwaterowanie::Sprawdz(KvnDataSet& ds) const {
    const QString kod = ds.FieldByName(QStringLiteral("KodMiejsca")).AsString().trimmed();
    const QDate od = ds.FieldByName(QStringLiteral("DataOd")).AsDateTime().date();
    const QDate doDnia = ds.FieldByName(QStringLiteral("DataDo")).AsDateTime().date();
    if (kod.isEmpty())
        throw EKvnError(QStringLiteral("Brak kodu miejsca zakwaterowania"));
    if (!od.isValid() || !doDnia.isValid())
        throw EKvnError(QStringLiteral("Brak pełnego okresu zakwaterowania"));
    if (doDnia < od)
        throw EKvnError(
            QStringLiteral("Data początku okresu zakwaterowania jest późniejsza od daty początku"));
    const QDate& p = ZakwaterowaniePoczatekSwiadczenia;
    const QDate& k = ZakwaterowanieKoniecSwiadczenia;
    if (od < p || od > k || doDnia < p || doDnia > k)
        throw EKvnError(QStringLiteral("Okres zakwaterowania wykracza poza okres świadczenia"));
}

void TdlgZakwaterowanie::Install() {
    TdlgDialogs::Install();
    KvnDataSet& t = *m_tabela;
    if (t.Active())
        t.Close();
    t.CreateDataSet();
    FBezKontroli = true;
    auto koniec = qScopeGuard([this] { FBezKontroli = false; });
    if (Lista)
        for (const TPozycjaZakwaterowania& p : *Lista) {
            if (!p.Dane)
                continue;
            t.Append();
            t.FieldByName(QStringLiteral("KodMiejsca")).SetAsString(p.Dane->vKod);
            t.FieldByName(QStringLiteral("DataOd")).SetAsDateTime(p.Dane->vPoczatek.startOfDay());
            t.FieldByName(QStringLiteral("DataDo")).SetAsDateTime(p.Dane->vKoniec.startOfDay());
            t.Post();
        }
    t.First();
    m_sprawnosc->SetValue(Kontekst<TKontekstZakwaterowania>().Sprawnosc);
}

TKontekstZakwaterowania TKontekstZakwaterowania::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0)};
}

void TdlgZakwaterowanie::OkExecute() {
    KvnDataSet& t = *m_tabela;
    if (t.State() == KvnDataSetState::Edit || t.State() == KvnDataSetState::Insert)
        t.Post();
    if (Lista) {
        Lista->clear();
        int i = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            auto dane = std::make_unique<TDaneZakwaterowania>();
            dane->vKod = t.FieldByName(QStringLiteral("KodMiejsca")).AsString();
            dane->vPoczatek = t.FieldByName(QStringLiteral("DataOd")).AsDateTime().date();
            dane->vKoniec = t.FieldByName(QStringLiteral("DataDo")).AsDateTime().date();
            Lista->push_back({QString::number(i++), std::move(dane)});
        }
    }
    ZakwaterowanieSprawnosc = m_sprawnosc->Value();
    TdlgDialogs::OkExecute();
}

bool EdytujZakwaterowanie(TListaZakwaterowania& ALista, const QString& ASprawnosc, const QDate& APoczatek,
                          const QDate& AKoniec) {
    ZakwaterowaniePoczatekSwiadczenia = APoczatek;
    ZakwaterowanieKoniecSwiadczenia = AKoniec;
    QPointer<TdlgZakwaterowanie> dialog = new TdlgZakwaterowanie;
    dialog->Lista = &ALista;
    return ExecuteDialog(dialog, TKontekstZakwaterowania{ASprawnosc});
}
