#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Writes a small MaxMind-format city database for the tests: a province and a city with
# Chinese and English names, one IPv4 and one IPv6 network, and a city with English only.
use strict;
use warnings;
use utf8;
use MaxMind::DB::Writer::Tree;

my %types = (
  city => 'map', names => 'map', subdivisions => ['array', 'map'],
  'zh-CN' => 'utf8_string', en => 'utf8_string',
);
my $tree = MaxMind::DB::Writer::Tree->new(
  ip_version => 6, record_size => 24, database_type => 'Qirvo-Test-City',
  languages => ['en', 'zh-CN'], description => { en => 'Qirvo test cities' },
  map_key_type_callback => sub { $types{ $_[0] } }, remove_reserved_networks => 0,
);
my $mountain_view = {
  city => { names => { en => 'Mountain View', 'zh-CN' => '山景城' } },
  subdivisions => [ { names => { en => 'California', 'zh-CN' => '加利福尼亚州' } } ],
};
$tree->insert_network('8.8.8.0/24', $mountain_view);
$tree->insert_network('2001:4860::/32', $mountain_view);
$tree->insert_network('17.0.0.0/8', { city => { names => { en => 'Cupertino' } } });
open my $out, '>:raw', $ARGV[0] or die "cannot write $ARGV[0]: $!";
$tree->write_tree($out);
close $out or die;
