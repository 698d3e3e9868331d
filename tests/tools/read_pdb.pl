#!/usr/bin/perl
# Reads Palm databases with Debian's Palm::PDB, a reader independent of ours, and prints for
# each file its name, type, creator and record count, then each record's data in hex.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;

for my $file (@ARGV) {
    my $pdb = Palm::PDB->new;
    $pdb->Load($file) or die "$file: cannot be read\n";
    my @records = @{ $pdb->{records} };
    printf "%s %s %s %d\n", $pdb->{name}, $pdb->{type}, $pdb->{creator}, scalar @records;
    print unpack("H*", $_->{data}), "\n" for @records;
}
