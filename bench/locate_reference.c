// SPDX-License-Identifier: MIT
// The least a program can do to locate addresses from standard input with libloc: one
// lookup, its country and autonomous system, one line out. qirvo-query locate is measured
// against it.
#include <libloc/as.h>
#include <libloc/database.h>
#include <libloc/libloc.h>
#include <libloc/network.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "/var/lib/location/database.db";
  struct loc_ctx* ctx = NULL;
  struct loc_database* db = NULL;
  FILE* f = fopen(path, "r");
  if (!f || loc_new(&ctx) || loc_database_new(ctx, &db, f)) return 1;
  char* line = NULL;
  size_t capacity = 0;
  ssize_t n;
  while ((n = getline(&line, &capacity, stdin)) > 0) {
    if (line[n - 1] == '\n') line[n - 1] = '\0';
    struct loc_network* network = NULL;
    if (loc_database_lookup_from_string(db, line, &network) || !network) {
      puts("?");
      continue;
    }
    const char* country = loc_network_get_country_code(network);
    const uint32_t asn = loc_network_get_asn(network);
    const char* name = "";
    struct loc_as* as = NULL;
    if (asn && loc_database_get_as(db, &as, asn) == 0 && as) name = loc_as_get_name(as);
    printf("%s AS%u %s%s\n", country ? country : "", asn, name ? name : "",
           loc_network_has_flag(network, LOC_NETWORK_FLAG_ANYCAST) ? " anycast" : "");
    if (as) loc_as_unref(as);
    loc_network_unref(network);
  }
  free(line);
  loc_database_unref(db);
  loc_unref(ctx);
  fclose(f);
  return 0;
}
