#include "reports/tmpKvnPrintoutForm.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "reports/engine/RptReport.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TkvnPrintoutForm::TkvnPrintoutForm(QWidget* parent) : TkvnReportForm(parent) {}

TkvnPrintoutForm::~TkvnPrintoutForm() = default;

TKvnReport* TkvnPrintoutForm::Raport(const QString& kod) const {
    const auto it = m_raporty.find(kod);
    return it == m_raporty.end() ? nullptr : it->second;
}

RptDataSource* TkvnPrintoutForm::Zrodlo(const QString& nazwa) const {
    const auto it = m_zrodla.find(nazwa);
    return it == m_zrodla.end() ? nullptr : it->second.get();
}

RptDataSource* TkvnPrintoutForm::DodajZrodlo(const QString& nazwa, KvnDataSet* dane) {
    auto& zrodlo = m_zrodla[nazwa];
    zrodlo = std::make_unique<RptDataSource>(nazwa, dane);
    if (dane)
        m_dane[nazwa] = dane;
    return zrodlo.get();
}

KvnDataSet*& TkvnPrintoutForm::Dane(const QString& nazwa) {
    return m_dane[nazwa];
}

void TkvnPrintoutForm::PodlaczDane() {
    for (auto& [nazwa, zrodlo] : m_zrodla) {
        const auto it = m_dane.find(nazwa);
        zrodlo->SetDataSet(it == m_dane.end() ? nullptr : it->second);
    }
}

TKvnReport* TkvnPrintoutForm::DodajRaport(const QString& kod, const QString& wzorzec, const QString& glowny,
                                          QWidget* strona) {
    QFile plik(wzorzec);
    if (!plik.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Brak wzorca wydruku ") + kod);
    auto* engine = new RptReport(this);
    for (auto& [nazwa, zrodlo] : m_zrodla)
        engine->AddDataSource(zrodlo.get());
    engine->LoadFromText(QString::fromUtf8(plik.readAll()));
    auto* raport = new TKvnReport(this);
    raport->SetReport(engine);
    raport->SetReportType(kod);
    raport->SetMainDataSet(glowny.isEmpty() ? nullptr : Zrodlo(glowny));
    raport->SetConditionTab(strona);
    m_raporty[kod] = raport;
    return raport;
}

void TkvnPrintoutForm::UtworzMemo(TMemoWydruku& memo, const QString& nazwa, bool wFunkcjach) {
    memo.Utworz(this, nazwa);
    m_dane[nazwa] = memo.dane;
    m_memo.push_back(&memo);
    if (wFunkcjach)
        m_memoFunkcji[nazwa.toUpper()] = &memo;
}

void TkvnPrintoutForm::OdlaczMemo() {
    for (TMemoWydruku* memo : m_memo) {
        memo->dane->SetDataSource(nullptr);
        memo->zrodlo->SetDataSet(nullptr);
    }
}

void TkvnPrintoutForm::WlaczDokumenty(TdmDokumenty* dokumenty, const QString& typTeczek) {
    SetdmDokumenty(dokumenty);
    SetObslugaDokumentow(true);
    SetRaportDoDokumentow(true);
    SetTypTeczek(typTeczek);
}

TMemoWydruku* TkvnPrintoutForm::MemoTabeli(const QString& tabela) const {
    const auto it = m_memoFunkcji.find(tabela.toUpper());
    return it == m_memoFunkcji.end() ? nullptr : it->second;
}

void TkvnPrintoutForm::DanePolaMemo(const QString& tabela, const QString& pole, QString& result) {
    result.clear();
    const TMemoWydruku* memo = MemoTabeli(tabela);
    if (!memo || !memo->dane->Active())
        return;
    if (KvnField* f = memo->dane->FindField(pole))
        result = f->DisplayText();
}

void TkvnPrintoutForm::SlownikPolaMemo(const QString& tabela, const QString& pole, const QString& wartosc,
                                       QString& result) {
    result.clear();
    if (const TMemoWydruku* memo = MemoTabeli(tabela))
        result = memo->edytor->ZestawStron().SlownikPola(pole, wartosc);
}

QLineEdit* TkvnPrintoutForm::PoleWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                        QToolButton*& wybor, QToolButton*& czysc) {
    return WierszWyboru(strona, form, etykieta, wybor, &czysc);
}

QLineEdit* TkvnPrintoutForm::PoleWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                        QToolButton*& wybor) {
    return WierszWyboru(strona, form, etykieta, wybor, nullptr);
}

QLineEdit* TkvnPrintoutForm::WierszWyboru(QWidget* strona, QFormLayout* form, const QString& etykieta,
                                          QToolButton*& wybor, QToolButton** czysc) {
    auto* wiersz = new QHBoxLayout();
    auto* pole = new QLineEdit(strona);
    pole->setReadOnly(true);
    wybor = new QToolButton(strona);
    wybor->setText(QStringLiteral("..."));
    wiersz->addWidget(pole, 1);
    wiersz->addWidget(wybor);
    if (czysc) {
        *czysc = new QToolButton(strona);
        (*czysc)->setText(QStringLiteral("X"));
        wiersz->addWidget(*czysc);
    }
    form->addRow(etykieta, wiersz);
    return pole;
}

TOpenFormParams TkvnPrintoutForm::ParametryWyboru(const char* poleTekstu,
                                                  const std::function<void(int, const QString&)>& ustaw,
                                                  const TVarRecsArray& args) {
    TOpenFormParams params;
    params.Modal = true;
    params.Args = args;
    params.OnSetResult = [poleTekstu, ustaw](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            ustaw(Liczba(*d, "KLUCZ"), Tekst(*d, poleTekstu));
    };
    return params;
}
