-- A cash report's receipt and payment vouchers, and a bank statement's entries of one kind, are
-- numbered once each: two workstations numbering at the same moment are put in line by the
-- report's counter, and this index refuses what would still meet. Made where the stored rows
-- already hold no repeated number.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'DOKUMENTYKASYBANKU_NUMER') AND
      NOT EXISTS(SELECT 1 FROM DOKUMENTYKASYBANKU WHERE NUMER IS NOT NULL
                 GROUP BY DOKUMENT, TYP, NUMER HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX DOKUMENTYKASYBANKU_NUMER ON DOKUMENTYKASYBANKU (DOKUMENT, TYP, NUMER)';
END^
SET TERM ; ^
