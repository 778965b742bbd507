#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the tests' own IP location database (libloc format) with Debian's python3-location:
# the few networks the tests ask about, with facts of our choosing, so that no answer a test
# expects changes when the machine runs `location update`.
#   usage: write-location-db.py OUT.db
import sys

import location

AS_NAMES = {15169: "GOOGLE", 714: "APPLE-ENGINEERING", 4134: "CHINANET-BACKBONE",
            37963: "Hangzhou Alibaba Advertising Co.,Ltd.", 174: "COGENT-174",
            15133: "EDGECAST", 13335: "CLOUDFLARENET"}
# network, country, AS, flags
NETWORKS = [
    ("1.0.0.0/24", "AU", 13335, 0),
    ("1.1.1.0/24", "AU", 13335, location.NETWORK_FLAG_ANYCAST),
    ("8.8.8.0/24", "US", 15169, location.NETWORK_FLAG_ANYCAST),
    ("17.0.0.0/8", "US", 714, 0),
    ("93.184.216.0/24", "US", 15133, 0),
    ("114.114.112.0/21", "CN", 174, 0),
    ("202.96.128.0/18", "CN", 4134, 0),
    ("2001:4860::/32", "US", 15169, 0),
    ("2400:3200::/32", "CN", 37963, 0),
    ("2606:2800:220::/48", "US", 15133, 0),
]
COUNTRIES = {"AU": ("Australia", "OC"), "CN": ("China", "AS"), "US": ("United States", "NA")}

writer = location.Writer()
writer.vendor = "Qirvo tests"
writer.description = "Qirvo-Test-Location"
writer.license = "CC0-1.0"
for number, name in AS_NAMES.items():
    writer.add_as(number).name = name
for code, (name, continent) in COUNTRIES.items():
    country = writer.add_country(code)
    country.name, country.continent_code = name, continent
for prefix, code, number, flags in NETWORKS:
    network = writer.add_network(prefix)
    network.country_code, network.asn = code, number
    if flags:
        network.set_flag(flags)
writer.write(sys.argv[1], location.DATABASE_VERSION_LATEST)
