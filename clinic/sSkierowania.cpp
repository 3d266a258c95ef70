#include "clinic/sSkierowania.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/data/KvnDataSource.h"
#include "ui/grid/KvnDBGrid.h"

#include <QPointer>
#include <QScopeGuard>

TskSkierowania::TskSkierowania(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór skierowania"));
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"Dla_nazwa", "Wizyta w gabinecie"},
                   {"SKR_DATA", "Data skr"},
                   {"OpisPrzypadku", "Przypadek"},
                   {"CHOROBA", "ICD-10"},
                   {"SKR_LEK_NI", "Lekarz kierujący"},
                   {"SKR_LEK_NR", "Nr pr.wyk.zaw."},
                   {"Skr_firma_opis", "Instytucja kierująca"},
                   {"SKR_JEDN", "Kod NFZ"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

bool TskSkierowania::Wybierz(QWidget* parent, TKvnClientDataSet& ASkierowania) {
    QPointer<TskSkierowania> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    return OpenForm(okno, {.Kontekst = TKontekstSkierowan{&ASkierowania},
                           .Modal = true,
                           .MasterForm = qobject_cast<TkvnForm*>(wlasciciel)}) &&
           MaWiersz(ASkierowania);
}

void TskSkierowania::Install() {
    TkvnSeekForm::Install();
    DataSource->SetDataSet(Kontekst<TKontekstSkierowan>().Skierowania);
}
