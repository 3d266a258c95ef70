#!/usr/bin/env bash
# Fails when a window unit holds SQL text. A window shows and edits; its statements belong to its
# data module, as named methods with every value bound, where they are tested without a window and
# found in one place when a table changes. A window unit is a .cpp outside framework/, platform/
# and the tests whose class derives, directly or through a template, from TkvnForm, TdlgDialogs,
# QDialog, QWidget or QMainWindow; data modules (dm…, d…) and objects (o…) are not windows even
# when they keep a small widget. SQL text is a string literal (adjacent literals joined) that
# starts a statement: SELECT, INSERT INTO, UPDATE … SET, DELETE FROM, MERGE INTO, EXECUTE
# PROCEDURE / BLOCK, UPDATE OR INSERT.
# scripts/window-sql.allow names the units allowed to keep statements, one path a line; a unit it
# does not name fails the check, and so does a line it no longer needs, so that the list only
# shrinks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
allow="scripts/window-sql.allow"
sources="$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -vE '^(framework|platform|testsupport|bench|tools)/' | grep -vE '(^|/)tests/' || true)"
found="$(printf '%s\n' "$sources" | xargs perl -0777 -e '
    my (%bases, %defined, %declared, %text);
    for my $file (@ARGV) {
        open(my $fh, "<", $file) or next;
        local $/;
        my $src = <$fh>;
        close $fh;
        # Comments out first, so that a commented statement or class does not count.
        $src =~ s{//[^\n]*|/\*.*?\*/|("(?:[^"\\\n]|\\.)*")}{defined $1 ? $1 : " "}gse;
        $text{$file} = $src;
        while ($src =~ /\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{/g) {
            my ($name, $list) = ($1, $2);
            $list =~ s/<[^<>]*(?:<[^<>]*>[^<>]*)*>//g;
            for my $b (split /,/, $list) {
                $b =~ s/\b(?:public|protected|private|virtual)\b//g;
                $b =~ s/.*:://;
                $b =~ s/\s+//g;
                push @{$bases{$name}}, $b if length $b;
            }
            push @{$declared{$file}}, $name;
        }
        while ($src =~ /\b(\w+)(?:<[^<>;]*>)?::~?\w+\s*\(/g) { $defined{$file}{$1} = 1; }
    }
    my %window = map { $_ => 1 } qw(TkvnForm TdlgDialogs QDialog QWidget QMainWindow);
    my $grew = 1;
    while ($grew) {
        $grew = 0;
        for my $c (keys %bases) {
            next if $window{$c};
            if (grep { $window{$_} } @{$bases{$c}}) { $window{$c} = 1; $grew = 1; }
        }
    }
    for my $file (sort keys %text) {
        next unless $file =~ /\.cpp$/;
        my ($base) = $file =~ m{([^/]+)\.cpp$};
        next if $base =~ /^(?:dm|d[A-Z]|o[A-Z])/;
        (my $header = $file) =~ s/\.cpp$/.h/;
        my @classes = (@{$declared{$file} // []}, @{$declared{$header} // []});
        my $isWindow = grep { $window{$_} } @classes;
        $isWindow ||= grep { $window{$_} && !/^Q/ } keys %{$defined{$file} // {}};
        next unless $isWindow;
        my $src = $text{$file};
        # Adjacent literals are one literal to the compiler; a statement is often split over lines.
        1 while $src =~ s/("(?:[^"\\\n]|\\.)*)"\s*"/$1/g;
        while ($src =~ /"((?:[^"\\\n]|\\.)*)"/g) {
            my $lit = $1;
            if ($lit =~ /^\s*(?:SELECT\s|WITH\s+\w+\s+AS\b|INSERT\s+INTO\s|UPDATE\s+OR\s+INSERT\s|UPDATE\s+\w+\s+SET\s|DELETE\s+FROM\s|MERGE\s+INTO\s|EXECUTE\s+(?:PROCEDURE|BLOCK)\b)/i
                || $lit =~ /\b(?:SELECT\s.*\sFROM|INSERT\s+INTO|DELETE\s+FROM|UPDATE\s+\w+\s+SET|EXECUTE\s+PROCEDURE)\b/) {
                print "$file\n";
                last;
            }
        }
    }' | sort -u)"
. "$root/scripts/allow-list.sh"
allow_list_finish "$found" "$allow" "Okno z poleceniem SQL; przenieś je do modułu danych okna:" \
    "Te okna nie mają już poleceń SQL; usuń je z $allow:"
