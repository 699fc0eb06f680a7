#!/usr/bin/perl
use strict;
use warnings;

# Counts the lines of each file.
my %count;
foreach my $file (@ARGV) {
	open(my $in, '<', $file) or die "cannot open $file";
	$count{$file}++ while <$in>;
	close($in);
}
print "$_ $count{$_}\n" for sort keys %count;
