#pragma once

#include <QString>
#include <vector>

class RptComponent;
class RptDataSource;
class RptReport;

// The spreadsheet of a report's main data, a table of the rows rather than a picture of the pages:
// a header row of field names, then one row per record. Integers go in as numbers, everything else
// as the text the program shows; blobs, memos and password columns are left out.
class RptDataSheet {
public:
    // A text object of a band that shows a field of a data source with a dataset.
    struct BandField {
        QString sourceName;
        QString fieldName;
        RptDataSource* source = nullptr;
    };
    // The band's text objects bound to such a field, in the band's order.
    static std::vector<BandField> BandFields(const RptReport& engine, const RptComponent& band);

    // Writes the file (.xlsx, or .ods for OpenOffice) without opening it. Columns: 0 every field
    // of the main dataset, 1 the fields shown on the master band from the main dataset, 2 the
    // fields shown there from any source. The report's template must be loaded for 1 and 2.
    static void Write(RptReport* engine, RptDataSource& mainSource, int columns, bool openOffice,
                      const QString& fileName);
};
