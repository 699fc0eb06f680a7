// Package main prints its arguments.
package main

import (
	"fmt"
	"os"
)

func main() {
	for i, arg := range os.Args {
		if len(arg) == 0 { continue }
		fmt.Println(i, arg, nil == error(nil))
	}
}
