// The program.
package demo

data class Point(val x: Int, val y: Int)

fun main(args: Array<String>) {
    val points = listOf(Point(1, 2))
    for (p in points) {
        if (p.x > 0) println(p) else return
    }
    val none: String? = null
}
