#pragma once

#include "framework/program/KvnInteraction.h"
#include "reports/export/RptPdfExport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// What the tests of a printout window do with the open window: the codes of its reports in the
// tree, choosing one as the user does, its run step as the template runs it before a preview, and
// its export to a PDF file of the test's folder read back as text (the export asks and says
// nothing).
template <class F> class TOknoWydrukuTestu {
protected:
    QStringList Kody() {
        QStringList kody;
        for (int i = 0; i < okno->ReportsTree->topLevelItemCount(); ++i)
            kody << okno->ReportOf(okno->ReportsTree->topLevelItem(i))->ReportType();
        return kody;
    }

    void Wybierz(const QString& kod) {
        ASSERT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
    }

    void Uruchom(const QString& kod) {
        Wybierz(kod);
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    }

    // AUkladem: the text as laid out on the page.
    QString PdfRaportu(const QString& kod, bool AUkladem) {
        Wybierz(kod);
        RptPdfExport pdf;
        pdf.FileName = katalog.filePath(kod + QStringLiteral(".pdf"));
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        KvnInteractionScope interaction;
        okno->ExportTo(pdf);
        EXPECT_TRUE(interaction.Script().Messages().isEmpty())
            << interaction.Script().Messages().join(u'|').toStdString();
        return KvnPdfText::Read(pdf.FileName, AUkladem);
    }

    QPointer<F> okno;
    QTemporaryDir katalog;
};

// A laboratory with two workshops: two tests of haematology (keys APierwszeBadanie and the next),
// one of biochemistry (the one after), each ordered through the laboratory.
inline void LaboratoriumZPracowniami(SessionDatabase& db, int ALaboratorium, int AHematologia, int ABiochemia,
                                     int APierwszeBadanie) {
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) "
                           "VALUES (:k, 'Laboratorium', 'L', 'T', 'T')"),
            {ALaboratorium});
    for (auto [k, n] : {std::pair{AHematologia, "Hematologia"}, std::pair{ABiochemia, "Biochemia"}})
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) "
                               "VALUES (:k, :n, 'C', 'T', 'T', :l)"),
                {k, QString::fromLatin1(n), ALaboratorium});
    const struct {
        const char* nazwa;
        const char* mkpm;
        int pracownia;
    } badania[] = {{"Morfologia", "C55.01", AHematologia},
                   {"Hematokryt", "C53.01", AHematologia},
                   {"Glukoza", "L43.02", ABiochemia}};
    int klucz = APierwszeBadanie;
    for (const auto& b : badania) {
        db.Exec(
            QStringLiteral(
                "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (:k, :n, :m, :m2, 'L')"),
            {klucz, QString::fromLatin1(b.nazwa), QString::fromLatin1(b.mkpm), QString::fromLatin1(b.mkpm)});
        db.Exec(QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA, IMPORT, WYK_ZAKLAD) "
                               "VALUES (:z, :p, 'LIS', :w)"),
                {ALaboratorium, klucz, b.pracownia});
        ++klucz;
    }
}
